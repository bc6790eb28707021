#include "output/text/text_viewer.h"

#include "platform/core/codepage.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/windows/window.h"

#include <QFile>
#include <QFont>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace text_viewer {

QString shownText(const std::string& cp866)
{
    std::string kept;
    kept.reserve(cp866.size());
    for (std::size_t i = 0; i < cp866.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cp866[i]);
        // ESC and the byte of its command, and the other printer bytes; a line ends with LF
        if (c == 0x1B) {
            ++i;
            continue;
        }
        if (c < 0x20 && c != '\n' && c != '\t') continue;
        kept += char(c);
    }
    return codepage::fromCp866(kept);
}

}  // namespace text_viewer

namespace {

// A long report shows its first lines at once and takes the rest a slice at a time between
// events: laying out tens of thousands of lines in one go stands the whole program still.
constexpr int kLinesASlice = 2000;

// Where the slice of text starting at `from` ends: after its last whole line.
qsizetype sliceEnd(const QString& text, qsizetype from)
{
    qsizetype end = from;
    for (int line = 0; line < kLinesASlice && end < text.size(); ++line) {
        const qsizetype next = text.indexOf(u'\n', end);
        end = next < 0 ? text.size() : next + 1;
    }
    return end;
}

}  // namespace

void ShowTextFile(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    const QString all = text_viewer::shownText(bytes.toStdString());

    ui::Window window(ui::WindowKind::MdiChild, path, 400, 250);
    window.setResizable(true, 100, 60);
    auto* text = new QPlainTextEdit(window.content());
    text->setObjectName(QStringLiteral("?TEXT"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // the report's columns line up only in a fixed-pitch font
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    text->setFont(font);
    qsizetype shown = sliceEnd(all, 0);
    text->setPlainText(all.left(shown));
    text->document()->setUndoRedoEnabled(false);
    auto* layout = new QVBoxLayout(window.content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    window.add(ui::CREATE::Text, QStringLiteral("?TEXT"), text, 1);
    window.open();
    ui::vsMouseWheelClass wheel;
    wheel.Attach(window);
    if (shown < all.size()) window.setTimer(1);
    for (;;) {
        const int event = window.wait().event;
        if (event == EVENT::CloseWindow) break;
        if (event != EVENT::Timer || shown == all.size()) continue;
        // at the end of the text, wherever the reader's cursor and view stand
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        const qsizetype next = sliceEnd(all, shown);
        end.insertText(all.mid(shown, next - shown));
        shown = next;
        if (shown == all.size()) window.setTimer(0);
    }
    wheel.Detach();
    window.close();
}
