/*
 * Shows a page model in a dialog: a page view under a toolbar whose buttons are registered with
 * the window by number. It then waits on the window's events until it closes, turning accepted
 * button events into zoom changes, printing or PDF saving. When a preview interceptor is set, it
 * gets the model instead and no window is shown. The window's place is kept under a fixed name,
 * restored when it opens and saved before it closes.
 */
#include "platform/ui/report/report_preview.h"

#include "platform/core/message.h"
#include "platform/ui/dialogs/file_dialog.h"
#include "platform/ui/dialogs/printer.h"
#include "platform/ui/report/page_view.h"
#include "platform/ui/report/report_painter.h"
#include "platform/ui/windows/window.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui::report {

namespace {

std::function<void(const PageModel&)>& interceptor()
{
    // A function-local static exists on first use; an empty function means no interceptor is set.
    static std::function<void(const PageModel&)> f;
    return f;
}

const QString kPlacementName = QStringLiteral("_PreviewWindow_");

// These numbers come back in an event's field when a control is accepted; the switch in
// showPreview dispatches on them.
enum ControlNumber { Preview = 1, WholePage, FitWidth, ZoomIn, ZoomOut, Print, SavePdf, Close };

void printOnProgramPrinter(const PageModel& model)
{
    // With no printer installed, a message is shown and nothing is printed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        Message(QStringLiteral("Не установлен ни один принтер."), QStringLiteral("Печать"), MessageIcon::Exclamation);
        return;
    }
    QPrinter& printer = programPrinter();
    // Native output sends the pages to the printer device rather than to a file.
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (!printPages(model, printer))
        Message(QStringLiteral("Не удалось напечатать отчет."), QStringLiteral("Печать"), MessageIcon::Exclamation);
}

void saveAsPdf(const PageModel& model)
{
    const QString name = askSaveFileName(QStringLiteral("Сохранить как PDF"), QDir::currentPath(),
                                         {QStringLiteral("Файлы PDF (*.pdf)")}, QStringLiteral("pdf"));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (name.isEmpty()) return;
    if (!writePdf(model, name))
        Message(QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(name)),
                QStringLiteral("Сохранить как PDF"), MessageIcon::Exclamation);
}

}  // namespace

QString previewTitle() { return QStringLiteral("Предварительный просмотр"); }

void setPreviewInterceptor(std::function<void(const PageModel&)> f) { interceptor() = std::move(f); }

void showPreview(const PageModel& model, const PreviewOptions& options)
{
    // With an interceptor set, it takes the model and showPreview returns at once without a
    // window.
    if (interceptor()) {
        interceptor()(model);
        return;
    }
    Window window(WindowKind::Dialog, previewTitle(), 400, 300);
    window.setResizable(true, 200, 150);
    auto* layout = new QVBoxLayout(window.content());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar;
    const struct {
        int number;
        const char* name;
        const char* caption;
    } buttons[] = {
        {WholePage, "?WHOLEPAGE", "Весь лист"}, {FitWidth, "?FITWIDTH", "По ширине"}, {ZoomIn, "?ZOOMIN", "Увеличить"},
        {ZoomOut, "?ZOOMOUT", "Уменьшить"},     {Print, "?PRINT", "Печать"},         {SavePdf, "?SAVEPDF", "Сохранить как PDF"},
        {Close, "?CLOSE", "Закрыть"},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton;
        button->setText(QString::fromUtf8(b.caption));
        bar->addWidget(button);
        // Each button is registered under its name and number, so its click arrives as an Accepted
        // event carrying that number.
        window.add(CREATE::Button, QString::fromLatin1(b.name), button, b.number);
    }
    layout->addWidget(bar);
    auto* preview = new PageView(model);
    layout->addWidget(preview, 1);
    window.add(CREATE::Region, QStringLiteral("?PREVIEW"), preview, Preview);
    const auto zoom = [preview](PreviewOptions::Zoom z) {
        // Any zoom mode other than WholePage selects fit to width.
        preview->setZoomMode(z == PreviewOptions::WholePage ? PageView::WholePage : PageView::FitWidth);
    };
    zoom(options.zoom);

    // the stored normal place first, so that a window opened maximised restores to it
    window.keepPlace(kPlacementName);
    window.open();
    if (options.maximised) window.topWidget()->showMaximized();
    // Closing the window ends the loop, as does the Close button. Events other than Accepted are
    // ignored.
    for (bool done = false; !done;) {
        const Event e = window.wait();
        if (e.event == EVENT::CloseWindow) break;
        if (e.event != EVENT::Accepted) continue;
        switch (e.field) {
        case WholePage: zoom(PreviewOptions::WholePage); break;
        case FitWidth: zoom(PreviewOptions::FitWidth); break;
        case ZoomIn: preview->zoomIn(); break;
        case ZoomOut: preview->zoomOut(); break;
        case Print: printOnProgramPrinter(model); break;
        case SavePdf: saveAsPdf(model); break;
        case Close: done = true; break;
        default: break;
        }
    }
    // The place is saved while the window still exists, on either way out of the loop.
    window.savePlace();
    window.close();
}

}  // namespace ui::report
