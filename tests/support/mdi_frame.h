#pragma once
// The program's frame as the windows of a test open in it: a main window with its MDI area,
// shown, and the area the windows' MDI children go to for the length of the test.

#include "platform/ui/windows/window.h"

#include <QMainWindow>
#include <QMdiArea>

namespace test {

struct MdiFrame {
    explicit MdiFrame(QSize size = {900, 700})
    {
        frame.setCentralWidget(area);
        frame.resize(size);
        frame.show();
        ui::Window::setMdiArea(area);
    }
    ~MdiFrame() { ui::Window::setMdiArea(nullptr); }
    MdiFrame(const MdiFrame&) = delete;
    MdiFrame& operator=(const MdiFrame&) = delete;

    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
};

}  // namespace test
