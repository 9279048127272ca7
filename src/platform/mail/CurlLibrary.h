#pragma once

#include <curl/curl.h>

namespace quarvo::mail {

// The functions of the transfer library that sending mail uses. The library is loaded when mail
// is first sent, not when the program starts: loading it, with the encryption libraries it
// needs, would cost every start several milliseconds for a feature most runs never use.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_free) mime_free;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filedata) mime_filedata;
    decltype(&::curl_mime_filename) mime_filename;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_encoder) mime_encoder;
    decltype(&::curl_mime_headers) mime_headers;
    decltype(&::curl_mime_subparts) mime_subparts;
};

// The library, loaded and initialised once; throws MailError when it cannot be.
const CurlLibrary& curlLibrary();

}  // namespace quarvo::mail
