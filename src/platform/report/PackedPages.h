#pragma once

#include "platform/report/ReportPages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTemporaryFile;

namespace quarvo::report {

// The finished pages of a report, packed (fonts, colours and images as indexes into tables kept
// once, texts of Latin-1 one byte a character) into a temporary file, or into memory when the
// file cannot be written. A thread of its own packs and writes each page handed over while the
// report goes on laying out the next ones; a page read waits until it is packed.
class PackedPages {
public:
    PackedPages();
    ~PackedPages();
    PackedPages(const PackedPages&) = delete;
    PackedPages& operator=(const PackedPages&) = delete;

    // Hands a finished page over. Waits while many pages are still waiting to be packed, so
    // that a report laid out faster than its pages are written holds few of them. Rethrows a
    // failure to pack an earlier page.
    void append(Page page);
    // A list of drawing steps with room from a page packed before when there is one: emptied,
    // or still holding that page's steps (for a caller that overwrites them in place).
    QVector<PageOp> spareOps(bool emptied = true);
    // Waits until every page handed over is packed.
    void settle() const;
    // The page handed over as number `index` (0-based). Throws std::runtime_error when it
    // cannot be read back.
    Page read(int index) const;
    // Drops every page.
    void clear();
    // Whether a text of a packed page holds the placeholder of the page count.
    bool holdsPageCount() const;

private:
    void packPages();
    void store(const QByteArray& packed);
    QByteArray pack(const Page& page);
    Page unpack(const QByteArray& bytes) const;
    quint16 fontIndex(const QFont& font);
    void stopThread();

    // Pages handed over and not packed yet, with the thread that packs them.
    mutable std::mutex queueMutex_;
    mutable std::condition_variable workArrived_;
    mutable std::condition_variable pagePacked_;
    bool packerIdle_ = false;
    mutable int othersWaiting_ = 0;
    std::deque<Page> waiting_;
    // The drawing steps of packed pages, emptied and reused for the next pages.
    std::vector<QVector<PageOp>> spare_;
    int handedOver_ = 0;
    int packedCount_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    bool holdsPageCount_ = false;
    std::thread packer_;

    // The packed pages and the tables they index; the packing thread adds to them.
    mutable std::mutex storeMutex_;
    struct Stored {
        qint64 offset;
        qint32 size;
    };
    QVector<Stored> stored_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 fileEnd_ = 0;
    QVector<QByteArray> inMemory_;
    bool fileFailed_ = false;
    QVector<QFont> fonts_;
    // Fonts met before, each with its index in fonts_.
    QVector<QPair<QFont, quint16>> fontCopies_;
    QVector<QColor> colors_;
    QVector<QImage> images_;
    int lastFont_ = -1;
    int lastColor_ = -1;
};

}  // namespace quarvo::report
