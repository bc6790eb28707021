#pragma once
// The look every list of the program shares, whatever fills it: whole rows chosen one at a time,
// one line of text a row and no row numbers, nothing edited in place, headings that stay plain
// while a row is selected, and the header strip beyond the last column painted as header, never
// with the window's wallpaper.

class QTableView;

namespace ui {

void setUpListLook(QTableView& view);

}  // namespace ui
