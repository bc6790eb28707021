#pragma once
// The file an export writes: removed when the run starts and again after a failed write, so a
// reader is never started on an old or half-written file, nor takes one for the new one.

#include "platform/core/line_file.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// The first step of every run: no file of the run's name is left from an earlier one, whatever
// becomes of this one.
void removeExportFile(const QString& path);

// A stored text as a line of the file carries it, appended to `out`: a control character (DEL
// among them) would break the line, split a cell or upset the printer, so each becomes a blank.
void appendWithControlsBlanked(std::string& out, std::string_view cp1251);

// The text of an export file as it is made, in memory: its lines (windows-1251 as they are
// made) in the file's code page, each cut to the record's width, without trailing blanks, with
// CR LF after it.
class ExportText {
public:
    ExportText(LineCodePage codePage, std::size_t width) : codePage_(codePage), width_(width) {}

    // The line being made; endLine adds it and starts the next one empty.
    std::string& line() { return line_; }
    void endLine()
    {
        appendFileLine(lines_, codePage_, line_, width_);
        line_.clear();
    }
    void addLine(std::string_view cp1251) { appendFileLine(lines_, codePage_, cp1251, width_); }

    std::string_view lines() const { return lines_; }

private:
    LineCodePage codePage_;
    std::size_t width_;
    std::string line_;
    std::string lines_;
};

// Writes the text's lines to the file. False after a failure, which has been reported with the
// error reporter's add message naming the file; what had been written of it is removed.
bool writeExportFile(const QString& path, const ExportText& text);
