/*
 * Reads and writes line files through raw descriptors, each side buffering kBufferSize bytes. The
 * writer gathers lines built by appendFileLine in buffer_ and writes them out when it reaches that
 * size, before writeLines and at close, leaving each failure's errno in error_. The reader refills
 * its buffer with fill, copies the bytes up to each LF into the caller's string, then drops a
 * final CR and recodes to windows-1251. Cp866 uses byte tables built once from the codepage
 * conversions.
 */
#include "platform/core/line_file.h"

#include "platform/core/codepage.h"
#include "platform/core/fixed_string.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

int openFile(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // Retried while a signal interrupts the call; the 0666 mode matters only with O_CREAT and
        // is reduced by the umask.
        fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Byte-to-byte recoding between the code pages, built once from their conversions: a
// table look-up per byte keeps long files fast.
using Recoding = std::array<char, 256>;

Recoding makeRecoding(std::string (*convert)(std::string_view))
{
    Recoding r{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Each of the 256 bytes is converted as a one-byte text, and the first byte of the result
        // is stored at that byte's index.
        r[b] = convert(std::string_view(&c, 1))[0];
    }
    return r;
}

const Recoding& windowsToDos()
{
    static const Recoding r = makeRecoding(codepage::cp1251ToCp866);
    return r;
}

const Recoding& dosToWindows()
{
    static const Recoding r = makeRecoding(codepage::cp866ToCp1251);
    return r;
}

}  // namespace

void appendFileLine(std::string& out, LineCodePage codePage, std::string_view cp1251, std::size_t width)
{
    // The text is cut to width before the clip, so with width 5 "ab   cd" is written as "ab"; a
    // width beyond the text keeps all of it.
    const std::string_view text = fixed_string_detail::clip(cp1251.substr(0, width));
    if (codePage == LineCodePage::Cp866) {
        const Recoding& recode = windowsToDos();
        const std::size_t start = out.size();
        out.resize(start + text.size());
        std::transform(text.begin(), text.end(), out.begin() + std::ptrdiff_t(start),
                       [&](char c) { return recode[static_cast<unsigned char>(c)]; });
    } else {
        out += text;
    }
    out += "\r\n";
}

LineFileWriter::~LineFileWriter() { close(); }

bool LineFileWriter::open(const QString& path, LineCodePage codePage, bool append)
{
    close();
    error_ = 0;
    fd_ = openFile(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
    if (fd_ < 0) return fail(errno);
    codePage_ = codePage;
    buffer_.reserve(kBufferSize);
    return true;
}

bool LineFileWriter::writeLine(std::string_view cp1251, std::size_t width)
{
    if (fd_ < 0) return fail(EBADF);
    appendFileLine(buffer_, codePage_, cp1251, width);
    // Nothing reaches the file until the buffer holds kBufferSize bytes; then all of it goes out
    // at once, including the line that pushed it past.
    return buffer_.size() < kBufferSize || flush();
}

bool LineFileWriter::writeLines(std::string_view lines)
{
    if (fd_ < 0) return fail(EBADF);
    // The buffered lines go out first so the file keeps the order of the calls; the given bytes
    // are then written directly, without recoding.
    return flush() && writeAll(lines);
}

bool LineFileWriter::flush()
{
    const bool ok = writeAll(buffer_);
    // Emptied on a failure too, so bytes a failed write left behind are not tried again by a later
    // flush.
    buffer_.clear();
    return ok;
}

bool LineFileWriter::writeAll(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += std::size_t(n);
    }
    return true;
}

bool LineFileWriter::close()
{
    if (fd_ < 0) return true;
    bool ok = flush();
    // A close error is reported only when the flush succeeded, so error_ keeps the first failure;
    // fd_ is given up either way.
    if (::close(fd_) != 0 && ok) ok = fail(errno);
    fd_ = -1;
    return ok;
}

bool LineFileWriter::fail(int error)
{
    error_ = error;
    return false;
}

LineFileReader::~LineFileReader() { close(); }

bool LineFileReader::open(const QString& path, LineCodePage codePage)
{
    close();
    error_ = 0;
    fd_ = openFile(path, O_RDONLY);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    codePage_ = codePage;
    buffer_.resize(kBufferSize);
    return true;
}

bool LineFileReader::fill()
{
    for (;;) {
        // Called only once every buffered byte is consumed, so the read replaces the buffer whole;
        // a read of 0 bytes marks the end of the file.
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        begin_ = 0;
        end_ = std::size_t(n);
        atEnd_ = n == 0;
        return true;
    }
}

void LineFileReader::skipByteOrderMark()
{
    atStart_ = false;
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    // Runs once per open or rewind, for every code page; the mark's bytes count toward the first
    // line's lineBytes.
    if (codePage_ == LineCodePage::Utf8 && end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, kBom, 3) == 0) {
        begin_ += 3;
        lineBytes_ += 3;
    }
}

LineFileReader::Read LineFileReader::readLine(std::string& cp1251, std::size_t maxLength)
{
    cp1251.clear();
    lineBytes_ = 0;
    if (fd_ < 0) {
        error_ = EBADF;
        return Read::Error;
    }
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // A UTF-8 character takes up to four bytes; one more byte keeps a CR before the line end.
    std::size_t keep = codePage_ == LineCodePage::Utf8 ? (maxLength > kMax / 4 ? kMax : maxLength * 4) : maxLength;
    // keep is a byte budget for the raw line: maxLength 10 gives 41 bytes in UTF-8 and 11
    // otherwise; at the maximum no byte is added, so the sum never wraps.
    if (keep < kMax) ++keep;
    bool gotText = false;
    for (;;) {
        if (begin_ == end_) {
            if (atEnd_) break;
            if (!fill()) return Read::Error;
            continue;
        }
        if (atStart_) {
            skipByteOrderMark();
            gotText = true;  // a byte-order mark alone is an empty line
            continue;
        }
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        gotText = true;
        const void* lf = std::memchr(start, '\n', available);
        const std::size_t length = lf ? std::size_t(static_cast<const char*>(lf) - start) : available;
        // Bytes past keep are consumed but not copied; cp1251.size() never exceeds keep, so the
        // subtraction cannot wrap, and lineBytes_ still counts them.
        cp1251.append(start, std::min(length, keep - cp1251.size()));
        begin_ += length + (lf ? 1 : 0);
        lineBytes_ += length + (lf ? 1 : 0);
        if (lf) break;
    }
    // End only when the end of the file came before any byte of this call.
    if (!gotText) return Read::End;
    // checked on the whole line: a CR LF may straddle two buffer fills
    if (!cp1251.empty() && cp1251.back() == '\r') cp1251.pop_back();
    if (codePage_ == LineCodePage::Cp866) {
        const Recoding& recode = dosToWindows();
        for (char& c : cp1251) c = recode[static_cast<unsigned char>(c)];
    } else if (codePage_ == LineCodePage::Utf8) {
        cp1251 = codepage::utf8ToCp1251(cp1251);
    }
    // After recoding, one byte is one character, so this cuts to maxLength characters: the 11
    // bytes kept for maxLength 10 become 10.
    if (cp1251.size() > maxLength) cp1251.resize(maxLength);
    return Read::Line;
}

bool LineFileReader::rewind()
{
    if (fd_ < 0) {
        error_ = EBADF;
        return false;
    }
    if (::lseek(fd_, 0, SEEK_SET) < 0) {
        error_ = errno;
        return false;
    }
    // Emptied so the next readLine refills from the start and checks again for a byte-order mark.
    begin_ = end_ = 0;
    atEnd_ = false;
    atStart_ = true;
    return true;
}

void LineFileReader::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
    atEnd_ = false;
    atStart_ = true;
}
