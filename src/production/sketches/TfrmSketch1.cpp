/*
 * Shows one of a schedule item's two sketch pictures in a tool window that stays on top, with a
 * context menu to paste, import, copy or delete it. Each window owns two queries, one per sketch
 * column, and both are master-linked to the data module's schedule items. openSketch binds the
 * chosen query to dsSketch, sets the image's field and opens the query. Every change goes through
 * store, which refuses when there is no current row and otherwise sets the picture and posts it.
 * frmSketch1 and frmSketch2 hold the open windows so that each sketch opens once; closing deletes
 * the window and its destructor clears the pointer.
 */
#include "production/sketches/TfrmSketch1.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/FormPlacement.h"
#include "platform/dataui/TIB_Image.h"
#include "platform/ui/Asker.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QDir>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace quarvo::production {

// A non-null value makes openSketch return without making a second window.
TfrmSketch1* frmSketch1 = nullptr;
TfrmSketch1* frmSketch2 = nullptr;

const QString kNoClipboardPicture = QStringLiteral("There is no graphic image on the Clipboard");

namespace {

// Builds the query for one sketch column. Example: "SKETCH2" gives the object name "IB_QSketch2",
// selects SKETCH2 with JSITEMIND, and updates only SKETCH2 for the row whose key was JSITEMIND.
void setupSketchQuery(data::LiveQuery& query, core::TdmLocalStore& store, const QString& column)
{
    query.setObjectName(QStringLiteral("IB_Q") + QString(column).replace(QLatin1String("SKETCH"), QLatin1String("Sketch")));
    query.setSql(QStringLiteral("SELECT ") + column + QStringLiteral(", JSITEMIND FROM TBLJSITEM"));
    query.setKeyColumns({QStringLiteral("JSITEMIND")});
    // The master link on JSITEMIND keeps the query on the schedule item that is current in
    // dsQJScheduleItems.
    query.setMasterLink(&store.dsQJScheduleItems, {QStringLiteral("TBLJSITEM.JSITEMIND=TBLJSITEM.JSITEMIND")});
    query.setEditSql(QStringLiteral("UPDATE TBLJSITEM SET JSITEMIND = :JSITEMIND, /*PK*/ ") + column +
                     QStringLiteral(" = :") + column + QStringLiteral(" WHERE JSITEMIND = :OLD_JSITEMIND"));
    // No insert or delete: with no schedule item there is nothing to hold a sketch.
    query.setCanInsert(false);
}

}  // namespace

// Both queries share the data module's IB_Transaction1, so a posted picture waits in that
// transaction with the other edits.
TfrmSketch1::TfrmSketch1(core::TdmLocalStore& store, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      IB_QSketch1(store.IB_Transaction1),
      IB_QSketch2(store.IB_Transaction1)
{
    // Closing destroys the window, and the destructor then clears frmSketch1 or frmSketch2, so the
    // next openSketch call makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSketch1"));
    setupSketchQuery(IB_QSketch1, store, QStringLiteral("SKETCH1"));
    setupSketchQuery(IB_QSketch2, store, QStringLiteral("SKETCH2"));
    dsSketch.setObjectName(QStringLiteral("dsSketch"));

    IB_Image1 = new dataui::TIB_Image(this);
    IB_Image1->setObjectName(QStringLiteral("IB_Image1"));
    IB_Image1->setDataSource(&dsSketch);
    // Right-clicking the image asks for the menu through customContextMenuRequested, connected
    // below, which pops it up at the clicked point.
    IB_Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(IB_Image1);

    popup = new QMenu(this);
    popup->addAction(QStringLiteral("Paste from Clipboard"), this,
                     [this] { pasteFromClipboard(QApplication::clipboard()->mimeData()); });
    popup->addAction(QStringLiteral("Import Sketch from File"), this, ui::guarded([this] { importSketchFromFile(); }));
    popup->addAction(QStringLiteral("Copy to Clipboard"), this, ui::guarded([this] { copyToClipboard(); }));
    popup->addAction(QStringLiteral("Delete Sketch"), this, ui::guarded([this] { deleteSketch(); }));
    popup->addSeparator();
    // close runs closeEvent, which saves the placement before the window is deleted.
    popup->addAction(QStringLiteral("Close"), this, &QWidget::close);
    connect(IB_Image1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& at) { popup->popup(IB_Image1->mapToGlobal(at)); }));
    resize(420, 320);
}

TfrmSketch1::~TfrmSketch1()
{
    if (frmSketch1 == this)
        frmSketch1 = nullptr;
    if (frmSketch2 == this)
        frmSketch2 = nullptr;
}

// Returns false, leaving the picture as it was, when no dataset is bound, the dataset is closed or
// it has no current row. Nothing is posted when the image widget refuses the picture. deleteSketch
// passes an empty QImage through this same path.
bool TfrmSketch1::store(const QImage& picture)
{
    data::LiveQuery* query = dsSketch.dataset();
    if (!query || !query->isOpen() || query->currentRow() < 0)
        return false;
    if (!IB_Image1->setPicture(picture))
        return false;
    query->postPending();
    return true;
}

bool TfrmSketch1::pasteFromClipboard(const QMimeData* clipboard)
{
    // A null clipboard and a clipboard without an image both show the same information box.
    if (!clipboard || !clipboard->hasImage()) {
        ui::ask(ui::BoxType::Information, QString(), kNoClipboardPicture, {ui::StdButton::Ok});
        return false;
    }
    const QImage picture = qvariant_cast<QImage>(clipboard->imageData());
    // Image data that converts to a null QImage returns false with no message.
    return !picture.isNull() && store(picture);
}

bool TfrmSketch1::importSketch(const QString& file)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    // allocationLimit is in megabytes and 0 means no limit. Example: with a limit of 256
    // (268,435,456 bytes), a 10000 x 8000 picture needs 10000·8000·4 = 320,000,000 bytes and is
    // refused unread.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    QString why;
    QImage picture;
    // A picture too large for the reader is refused before it is read, with its size.
    if (limit > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit)
        why = QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height());
    else if (!reader.read(&picture) || picture.isNull())
        why = QStringLiteral("the file is not a picture that can be read (%1)").arg(reader.errorString());
    // Both refusals end in one warning that names the file with native separators.
    if (!why.isEmpty()) {
        ui::ask(ui::BoxType::Warning, QString(),
                QStringLiteral("Cannot import \"%1\": %2.").arg(QDir::toNativeSeparators(file), why),
                {ui::StdButton::Ok});
        return false;
    }
    return store(picture);
}

void TfrmSketch1::importSketchFromFile()
{
    // The filter lists every format the reader supports, for example "Pictures (*.bmp *.png …)".
    // An empty file name means the dialog was cancelled.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import Sketch File"), QString(),
                                                      QStringLiteral("Pictures (") + patterns.join(QLatin1Char(' ')) +
                                                          QLatin1Char(')'));
    if (!file.isEmpty())
        importSketch(file);
}

void TfrmSketch1::copyToClipboard() const
{
    // With no picture shown, the clipboard is left untouched.
    if (!IB_Image1->picture().isNull())
        QApplication::clipboard()->setImage(IB_Image1->picture());
}

bool TfrmSketch1::deleteSketch()
{
    return store(QImage());
}

// This is a function try block: when saving the placement throws, handlerFailed receives the event
// together with the failure.
void TfrmSketch1::closeEvent(QCloseEvent* event)
try {
    core::SaveFormPlacement(*this);
    QWidget::closeEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void openSketch(core::TdmLocalStore& store, QWidget* owner, int which)
{
    // Any value of which other than 2 opens Sketch 1.
    TfrmSketch1*& instance = which == 2 ? frmSketch2 : frmSketch1;
    if (instance)
        return;
    instance = new TfrmSketch1(store, owner);
    // The title is set before LoadFormPlacement because placements are kept under the caption.
    instance->setWindowTitle(which == 2 ? QStringLiteral("Sketch 2") : QStringLiteral("Sketch 1"));
    core::LoadFormPlacement(*instance);
    // The query is bound and opened only now, so the window's second query stays unopened.
    data::LiveQuery& query = which == 2 ? instance->IB_QSketch2 : instance->IB_QSketch1;
    instance->dsSketch.setDataset(&query);
    instance->IB_Image1->setDataField(which == 2 ? QStringLiteral("SKETCH2") : QStringLiteral("SKETCH1"));
    query.open();
    core::followReconnects(instance, {{&query}, {}});
    instance->show();
}

}  // namespace quarvo::production
