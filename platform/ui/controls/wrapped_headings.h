#pragma once
// A list's header whose headings break between their words, one under the other, where that
// lets a column be narrower than its heading: a column needs no more than its widest word (or
// its widest cell), and the header grows to the tallest heading.

#include <QHeaderView>

namespace ui {

class WrappedHeadings : public QHeaderView {
    Q_OBJECT

public:
    explicit WrappedHeadings(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

}  // namespace ui
