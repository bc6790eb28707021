#include "platform/ui/windows/input_note.h"

#include <QEvent>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace ui {
namespace {

constexpr int kShownMs = 5000;

// A tooltip of the entry's own: Qt's tooltip goes at the release of the very key it is about.
class InputNote : public QLabel {
public:
    explicit InputNote(QLineEdit& entry) : QLabel(&entry, Qt::ToolTip), entry_(entry)
    {
        setObjectName(QStringLiteral("inputNote"));
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(2);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        // a spin's entry has the focus through the spin, which hands its focus events on itself
        connect(qApp, &QApplication::focusChanged, this, [this] {
            if (!entry_.hasFocus()) hide();
        });
        entry.installEventFilter(this);
    }

    void show(const QString& text)
    {
        setText(text);
        adjustSize();
        // under the entry, or over it where the screen ends below it
        QPoint at = entry_.mapToGlobal(QPoint(0, entry_.height()));
        if (const QScreen* screen = entry_.screen(); screen && at.y() + height() > screen->availableGeometry().bottom())
            at = entry_.mapToGlobal(QPoint(0, -height()));
        move(at);
        QLabel::show();
        timer_.start(kShownMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) hide();
        return QLabel::eventFilter(watched, event);
    }

private:
    QLineEdit& entry_;
    QTimer timer_;
};

}  // namespace

void showInputNote(QLineEdit& entry, const QString& text)
{
    auto* note = static_cast<InputNote*>(entry.findChild<QLabel*>(QStringLiteral("inputNote"), Qt::FindDirectChildrenOnly));
    if (!note) note = new InputNote(entry);
    note->show(text);
}

}  // namespace ui
