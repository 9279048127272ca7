/*
 * Loads libcurl at run time with dlopen and looks up each curl function the mail code calls into a
 * CurlLibrary table. curlLibrary loads the library once, on its first call, and returns the same
 * table after that. If loading, lookup or global initialisation failed, every call throws
 * MailError.
 */
#include "platform/mail/CurlLibrary.h"

#include "platform/mail/SmtpMail.h"

#include <dlfcn.h>

namespace quarvo::mail {

namespace {

// Sets `function` to the symbol, or null if it is absent. Only the first missing name is recorded,
// so later misses never overwrite it.
template <typename F>
void resolve(void* library, const char* name, F& function, QString& missing)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function && missing.isEmpty())
        missing = QString::fromLatin1(name);
}

// Always returns the table. A non-empty `failure` means it must not be used, because some pointers
// may be null.
CurlLibrary load(QString& failure)
{
    CurlLibrary l{};
    // Kept loaded for the rest of the run, like a linked library.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        failure = QString::fromLocal8Bit(dlerror());
        return l;
    }
    QString missing;
    resolve(library, "curl_global_init", l.global_init, missing);
    resolve(library, "curl_easy_init", l.easy_init, missing);
    resolve(library, "curl_easy_cleanup", l.easy_cleanup, missing);
    resolve(library, "curl_easy_setopt", l.easy_setopt, missing);
    resolve(library, "curl_easy_getinfo", l.easy_getinfo, missing);
    resolve(library, "curl_easy_perform", l.easy_perform, missing);
    resolve(library, "curl_easy_strerror", l.easy_strerror, missing);
    resolve(library, "curl_slist_append", l.slist_append, missing);
    resolve(library, "curl_slist_free_all", l.slist_free_all, missing);
    resolve(library, "curl_mime_init", l.mime_init, missing);
    resolve(library, "curl_mime_free", l.mime_free, missing);
    resolve(library, "curl_mime_addpart", l.mime_addpart, missing);
    resolve(library, "curl_mime_data", l.mime_data, missing);
    resolve(library, "curl_mime_filedata", l.mime_filedata, missing);
    resolve(library, "curl_mime_filename", l.mime_filename, missing);
    resolve(library, "curl_mime_type", l.mime_type, missing);
    resolve(library, "curl_mime_encoder", l.mime_encoder, missing);
    resolve(library, "curl_mime_headers", l.mime_headers, missing);
    resolve(library, "curl_mime_subparts", l.mime_subparts, missing);
    // global_init is called only when every symbol resolved, since otherwise it could be null.
    if (!missing.isEmpty())
        failure = QStringLiteral("libcurl.so.4 has no %1").arg(missing);
    else if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        failure = QStringLiteral("it could not be initialised");
    return l;
}

}  // namespace

const CurlLibrary& curlLibrary()
{
    // `failure` is declared first so it exists before load writes to it. The static `library` runs
    // load only once, but `failure` is checked on every call.
    static QString failure;
    static const CurlLibrary library = load(failure);
    if (!failure.isEmpty())
        throw MailError(QStringLiteral("The mail library could not be loaded: %1").arg(failure));
    return library;
}

}  // namespace quarvo::mail
