// libFuzzer target over the whole CSV reader as the rate import runs it (build with
// -DTOLVEX_FUZZ=ON and clang): the input is an import file, opened with its code page found,
// its source fields built from its first records, each field mapped in order to the rate's
// fields, and every record read, split, converted and added to the rate file in ticks of 25,
// as the import window does. AddressSanitizer and UBSan catch overreads, the checks below
// wrong answers, and -timeout a file that is not read quickly.
//
//   csv_reader_fuzz -max_len=40000 -timeout=5 -max_total_time=600 corpus/ tests/fuzz/csv_reader_seeds/

#include "catalogue/import/csv_reader.h"
#include "catalogue/import/import_batch.h"
#include "catalogue/import/import_mapping.h"
#include "data/error_reporter.h"
#include "data/thread_data.h"
#include "platform/records/cursor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        __builtin_trap();
    }
}

// One logical thread of the program with the rate file open, in a temporary folder (on /dev/shm
// where there is one: a commit there costs no flush to disk, and the disk is not what is
// fuzzed). The file is opened there and then used by its full path, so that the fuzzer's own
// paths stay as it was given them.
struct Program {
    Program()
    {
        SetupErrorReporter();
        ThreadState::setCurrent(&thread);
        const QString started = QDir::currentPath();
        QDir::setCurrent(folder.path());
        check(Relate(FileId::Raszenki).Open() == records::Level::Benign, "the rate file opens");
        QDir::setCurrent(started);
    }
    ~Program()
    {
        Relate(FileId::Raszenki).Close();
        ThreadState::setCurrent(nullptr);
    }
    QTemporaryDir folder{(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                         QStringLiteral("/csv_reader_fuzz-XXXXXX")};
    ThreadData thread{2};
    const QString source = QDir(folder.path()).filePath(QStringLiteral("rates.csv"));
};

void writeSource(const QString& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    check(f != nullptr, "the source can be written");
    check(std::fwrite(data, 1, size, f) == size, "the source is written whole");
    std::fclose(f);
}

// The rates in the file, each removed, so that every input starts from an empty file. A rate has
// a code or a name (else the import refuses it), so it is found by its code (WRK:ONSPRAVOCH) or
// by its name (WRK:ONWORKS): each key leaves out the records it would hold blank.
int takeRates()
{
    records::RecordFile& file = Access(FileId::Raszenki).file();
    int rates = 0;
    check(file.write([&] {
        for (const int key : {2, 1}) {
            records::Cursor c(file, key);
            c.toStart();
            while (c.next() == 0) {
                if (const int code = file.remove()) return code;
                ++rates;
            }
        }
        return 0;
    }) == 0, "the rates can be removed");
    return rates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Program p;
    writeSource(p.source, data, size);
    const std::int64_t opened = ChooseImportFile(p.source);
    check(opened == 0 || opened == std::int64_t(size), "the size of an opened file is its size");
    if (opened == 0) return 0;

    std::vector<SourceField> sources;
    if (BuildSourceFields(sources) != QueueBuild::Built) {
        CloseImportFile();
        return 0;
    }
    check(!sources.empty(), "a file with a record has a field");
    std::vector<TargetField> targets = RateTargetFields();
    for (std::size_t i = 0; i < targets.size() && i < sources.size(); ++i) targets[i].SOURCEFIELD = sources[i].FIELD;

    // the header is stripped from the inputs of odd size, so that both ways are fuzzed
    ImportBatches batches(sources, targets);
    int added = 0;
    bool wholeFile = false;
    if (batches.start(size % 2 == 1) == CsvRead::Line) {
        for (;;) {
            const ImportBatches::Batch b = batches.add(25);
            check(b.added >= 0 && b.added <= 25, "a tick adds at most its 25 rates");
            added += b.added;
            check(batches.bytesProcessed() <= size, "no more bytes read than the file has");
            if (!b.more) {
                wholeFile = !b.failure && !b.readFailed;
                break;
            }
        }
    }
    if (wholeFile) check(batches.bytesProcessed() == size, "the lines read add up to the file");
    CloseImportFile();
    check(takeRates() == added, "every rate the ticks added is in the file, with a code or a name");
    return 0;
}
