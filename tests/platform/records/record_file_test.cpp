/*
 * Tests RecordFile, which keeps one layout's records in a SQLite file that the raw checks read
 * under kDisk, through its fixture-provided layout_ and buffer_. Each test opens or creates a
 * file, adds records through the fixture's helpers and checks the platform codes that open, fetch,
 * put, add, remove, write and the key lookups return. Some tests also read the file over a
 * RawConnection to pin what is on disk. Others change it behind the RecordFile's back, from a
 * second RecordFile, a raw connection or another program, to check how the stale or foreign state
 * is reported.
 */
#include "platform/records/record_file.h"

#include "platform/core/regional.h"
#include "platform/records/folder_refusal.h"
#include "platform/records/lock_wait.h"
#include "tests/platform/records/test_records.h"
#include "tests/support/other_program.h"
#include "tests/support/read_only_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace records;

// The file layout_ is stored in. The raw checks and unlink use this name, so it must stay in step
// with the layout.
const char* const kDisk = "ITEMSOFT.TPS";

// Adds nothing: layout_, buffer_, openNew, add and item all come from RecordsTest.
class RecordFileTest : public RecordsTest {};

TEST_F(RecordFileTest, CreatesAMissingOrEmptyFileWithItsStructure)
{
    // A missing file and a zero-length one must be handled the same way: open reports not found,
    // and openNew then builds the structure.
    for (bool zeroLength : {false, true}) {
        ::unlink(kDisk);
        // Opening for writing creates the empty file, and the temporary closes it at once.
        if (zeroLength) QFile(QString::fromLatin1(kDisk)).open(QIODevice::WriteOnly);
        RecordFile file(layout_, &buffer_);
        // open never creates a file, and the error text ends with the code in brackets, here 2.
        EXPECT_EQ(file.open(OpenAccess::ReadWrite), kFileNotFound);
        EXPECT_EQ(file.lastError().code, kFileNotFound);
        EXPECT_TRUE(file.lastError().text.endsWith(QStringLiteral(" (2)"))) << file.lastError().text.toStdString();
        openNew(file);
        EXPECT_TRUE(file.isOpen());
        EXPECT_FALSE(file.isReadOnly());
        file.close();

        // After close, the schema is read directly from SQLite so the test pins what create wrote,
        // not what RecordFile reports.
        RawConnection raw(kDisk);
        const std::string table = raw.column("SELECT sql FROM sqlite_master WHERE name = 'records'").at(0);
        EXPECT_NE(table.find("\"CODE\" TEXT NOT NULL DEFAULT '' COLLATE TLX_NOCASE"), std::string::npos) << table;
        EXPECT_NE(table.find("\"PRICE\" INTEGER NOT NULL DEFAULT 0,"), std::string::npos) << table;
        // AUTOINCREMENT is what keeps removed positions from being handed out again; see
        // PositionsAreNeverReused.
        EXPECT_NE(table.find("AUTOINCREMENT"), std::string::npos);
        EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
                  (std::vector<std::string>{"BYCODE", "BYGROUP", "BYNAME"}));
        // The rollback journal in delete mode is required; a file in another journal mode would
        // fail this check.
        EXPECT_EQ(raw.column("PRAGMA journal_mode").at(0), "delete");
    }
}

TEST_F(RecordFileTest, CreatingAFileAnotherConnectionMadeKeepsIt)
{
    RecordFile first(layout_, &buffer_);
    openNew(first);
    add(first, item("A", 1, 1));
    RecordFile second(layout_, &buffer_);
    // create on a file that another connection has already made returns 0 and keeps its data, so
    // the first connection's record is still there.
    EXPECT_EQ(second.create(), 0);
    EXPECT_EQ(first.fetch(first.position()), 0);
}

// The three makers produce a text file, a SQLite file with a foreign records table, and this
// layout built by itemBuilder(2). Every one of them must be refused with kBadFileStructure and
// left unchanged on disk.
TEST_F(RecordFileTest, RefusesForeignFilesWithoutTouchingThem)
{
    const std::function<void()> makers[] = {
        [] {
            QFile f(QString::fromLatin1(kDisk));
            f.open(QIODevice::WriteOnly);
            f.write("not a record file\n");
        },
        [] { RawConnection(kDisk).exec("CREATE TABLE records (pos INTEGER PRIMARY KEY, CODE TEXT)"); },
        [] {
            // our layout under another version
            const Layout older = itemBuilder(2).build();
            Item b;
            RecordFile(older, &b).create();
        },
    };
    for (const auto& make : makers) {
        ::unlink(kDisk);
        make();
        const QByteArray before = bytesOf(kDisk);
        // This guards the byte comparison below, which would pass without meaning on an empty
        // file.
        ASSERT_FALSE(before.isEmpty());
        RecordFile file(layout_, &buffer_);
        EXPECT_EQ(file.open(OpenAccess::ReadWrite), kBadFileStructure);
        EXPECT_EQ(file.open(OpenAccess::ReadOnly), kBadFileStructure);
        // rebuildKeys must refuse a foreign file too, not rebuild it into this layout.
        EXPECT_EQ(file.rebuildKeys(), kBadFileStructure);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(bytesOf(kDisk), before);
    }
}

TEST_F(RecordFileTest, AnotherCollationOrKeySetAsksForTheKeysToBeRebuilt)
{
    {
        RecordFile file(layout_, &buffer_);
        openNew(file);
        add(file, item("A", 1, 1, "x"));
    }
    // Any collation stamp other than the one create wrote makes the stored indexes untrustworthy
    // for TLX_NOCASE.
    RawConnection(kDisk).exec("UPDATE tolvex_meta SET value = '0' WHERE name = 'collation'");
    {
        RecordFile file(layout_, &buffer_);
        // A stale collation is reported as kKeysToRebuild and the file stays closed until
        // rebuildKeys has run.
        EXPECT_EQ(file.open(OpenAccess::ReadWrite), kKeysToRebuild);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.rebuildKeys(), 0) << file.lastError().text.toStdString();
        EXPECT_EQ(file.open(OpenAccess::ReadWrite), 0);
    }

    // The same layout with one extra key counts as another key set, so it also asks for a rebuild.
    const Layout withPriceKey = itemBuilder().key("ITM:BYPRICE", {"PRICE"}, Opt).build();
    RecordFile file(withPriceKey, &buffer_);
    EXPECT_EQ(file.open(OpenAccess::ReadWrite), kKeysToRebuild);
    EXPECT_EQ(file.rebuildKeys(), 0);
    ASSERT_EQ(file.open(OpenAccess::ReadWrite), 0);
    EXPECT_EQ(RawConnection(kDisk).column("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
              (std::vector<std::string>{"BYCODE", "BYGROUP", "BYNAME", "BYPRICE"}));
    // the new unique key holds from the rebuild on
    Item priced = item("B", 1, 2);
    priced.PRICE = Decimal(7);
    // The first record with PRICE 7 is accepted. The second add keeps that price and changes only
    // CODE, and it must be refused.
    add(file, priced);
    priced.CODE = "C";
    buffer_ = priced;
    EXPECT_EQ(file.add(), kDuplicateKey);
}

TEST_F(RecordFileTest, AFileWithoutWritePermissionOpensReadOnly)
{
    Position pos = 0;
    {
        RecordFile file(layout_, &buffer_);
        openNew(file);
        pos = add(file, item("A", 1, 1));
    }
    // Mode 0444 leaves the file readable only.
    ASSERT_EQ(::chmod(kDisk, 0444), 0);
    RecordFile file(layout_, &buffer_);
    // A read-write open is refused outright rather than quietly falling back to read-only.
    EXPECT_EQ(file.open(OpenAccess::ReadWrite), kAccessDenied);
    ASSERT_EQ(file.open(OpenAccess::ReadOnly), 0);
    EXPECT_TRUE(file.isReadOnly());
    EXPECT_EQ(file.fetch(pos), 0);
    // Every change on a read-only file is refused with kAccessDenied, including a put run inside
    // write.
    EXPECT_EQ(file.put(), kAccessDenied);
    EXPECT_EQ(file.add(), kAccessDenied);
    EXPECT_EQ(file.remove(), kAccessDenied);
    EXPECT_EQ(file.write([&] { return file.put(); }), kAccessDenied);
}

TEST_F(RecordFileTest, InAFolderWithoutWritePermissionNoFileIsMadeAndTheRefusalNamesTheFolder)
{
    {
        RecordFile file(layout_, &buffer_);
        openNew(file);
    }
    // A second layout whose file, SPARES.TPS, does not exist yet.
    const Layout spares = itemBuilder(1, "Spares").build();
    // The refusal text is the plain access-denied text followed by the current folder's path and
    // code 5.
    const QString refusal = ErrorText(kAccessDenied) + QStringLiteral(" к папке ") + QDir::currentPath() +
                            QStringLiteral(" (5)");
    // For the rest of this test the current folder refuses new files.
    test::ReadOnlyFolder readOnly;

    RecordFile missing(spares, &buffer_);
    EXPECT_EQ(missing.create(), kAccessDenied);
    EXPECT_EQ(missing.lastError().text, refusal);
    RecordFile file(layout_, &buffer_);
    // The existing file cannot be opened read-write here, because its journal would have to be
    // made in the folder.
    EXPECT_EQ(file.open(OpenAccess::ReadWrite), kAccessDenied);  // its journal could not be made
    ASSERT_EQ(file.open(OpenAccess::ReadOnly), 0);
    // attach would have to make SPARES.TPS, so it is refused with the folder text and no file
    // appears.
    EXPECT_EQ(file.attach(spares), kAccessDenied);
    EXPECT_EQ(file.lastError().text, refusal);
    EXPECT_FALSE(QFile::exists(QStringLiteral("SPARES.TPS")));

    // a failure to make a file elsewhere in the program: only access denied is the folder's
    EXPECT_EQ(failureOfMaking("out.txt", errorOf(kAccessDenied)).text, refusal);
    // Only access denied, and only in the current folder, gets the folder's text; other errors and
    // other folders keep their plain text.
    EXPECT_EQ(failureOfMaking("out.txt", errorOf(kOutOfMemory)).text, errorTextOf(kOutOfMemory));
    EXPECT_EQ(failureOfMaking(QDir::tempPath().toStdString() + "/out.txt", errorOf(kAccessDenied)).text,
              errorTextOf(kAccessDenied));
}

TEST_F(RecordFileTest, UniqueNoCaseKeyRefusesAValueInAnotherCase)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    const Position first = add(file, item(cp("м2").c_str(), 1, 1));
    add(file, item("Ab", 1, 2));
    // An uppercase form of the first code and a differently cased "Ab" with trailing blanks must
    // both clash under TLX_NOCASE, since CODE is blank-padded.
    for (const std::string& code : {cp("М2"), std::string("aB  ")}) {
        buffer_ = item(code.c_str(), 2, 2);
        EXPECT_EQ(file.add(), kDuplicateKey) << code;
        EXPECT_TRUE(file.lastError().text.endsWith(QStringLiteral(" (40)")));
        // With 0 as the record's own position, duplicateKey names the clashing key, here kByCode.
        EXPECT_EQ(file.duplicateKey(&buffer_, 0), kByCode);
    }
    EXPECT_EQ(file.fetch(first), 0);
    // Passing the fetched record's own position excludes it, so it finds no duplicate and returns
    // -1.
    EXPECT_EQ(file.duplicateKey(&buffer_, first), -1);  // the record itself is no duplicate
    buffer_.CODE = "Ab";
    // Changing CODE to another record's value is refused on put as well as on add.
    EXPECT_EQ(file.put(), kDuplicateKey);
}

TEST_F(RecordFileTest, BlankValuesAreOutOfAnOptionalKey)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    // Two records with a blank CODE are accepted, because blank values are left out of the
    // optional key.
    add(file, item("", 1, 1, "same"));
    add(file, item("", 1, 2, "same"));
    const Item blank = item("", 2, 1);
    EXPECT_EQ(file.duplicateKey(&blank, 0), -1);
    add(file, item("K", 1, 3));

    buffer_ = item("", 0, 0);
    // A blank value cannot be looked up through the key either.
    EXPECT_EQ(file.get(kByCode), kRecordNotFound);
    Cursor byCode(file, kByCode);
    // Only the "K" record has a non-blank CODE, so the BYCODE cursor sees one record.
    EXPECT_EQ(readAll(byCode, true).size(), 1u);
    Cursor byName(file, kByName);
    // The two "same" names are both kept; the third record's blank name stays out.
    EXPECT_EQ(readAll(byName, true).size(), 2u);  // a DUP key keeps equal values
}

TEST_F(RecordFileTest, AStalePositionIsNotFound)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    const Position pos = add(file, item("A", 1, 1));

    Item otherBuffer;
    // A second RecordFile on the same file, with its own buffer, removes the record behind the
    // first one's back.
    RecordFile other(layout_, &otherBuffer);
    ASSERT_EQ(other.open(OpenAccess::ReadWrite), 0);
    ASSERT_EQ(other.fetch(pos), 0);
    ASSERT_EQ(other.remove(), 0);

    // The first file still holds pos as its position, but every operation on it reports
    // kRecordNotFound.
    EXPECT_EQ(file.put(), kRecordNotFound);
    EXPECT_EQ(file.remove(), kRecordNotFound);
    EXPECT_EQ(file.fetch(pos), kRecordNotFound);
    EXPECT_EQ(file.lastError().code, kRecordNotFound);
}

TEST_F(RecordFileTest, PositionsAreNeverReused)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    add(file, item("A", 1, 1));
    const Position last = add(file, item("B", 1, 2));
    ASSERT_EQ(file.remove(), 0);
    // Removing the last record, B, does not free its position: C gets last + 1.
    EXPECT_EQ(add(file, item("C", 1, 3)), last + 1);
}

TEST_F(RecordFileTest, StoresTextsAsUtf8AndKeepsMemoBytes)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    Item stored = item("k", 1, 1);
    // The name is given as code page bytes plus a byte and trailing blanks.
    stored.NAME.setBytes(cp("Смета") + "\x98 x  ");
    stored.PRICE = *Decimal::parse("-12.34");
    // Eight bytes with an embedded NUL and trailing blanks, which must all survive in the memo.
    const std::string memo("a\x98  \0b  ", 8);
    stored.NOTE.setBytes(memo);
    const Position pos = add(file, stored);

    RawConnection raw(kDisk);
    // Texts are stored as UTF-8 with their trailing blanks dropped.
    EXPECT_EQ(raw.column("SELECT NAME FROM records").at(0), "Смета\xc2\x98 x");
    // The decimal is stored as an integer scaled by its two places: -12.34 becomes -1234.
    EXPECT_EQ(raw.column("SELECT PRICE FROM records").at(0), "-1234");
    // The memo is kept whole, so its length is 8, NUL and blanks included.
    EXPECT_EQ(raw.column("SELECT length(NOTE) FROM records").at(0), "8");

    Item read;
    ASSERT_EQ(file.fetch(pos, &read), 0);
    // Reading back gives the same code page bytes, with the padding restored.
    EXPECT_EQ(read.NAME.bytes(), stored.NAME.bytes());
    EXPECT_EQ(read.NOTE.bytes(), memo);
    EXPECT_EQ(read.PRICE, stored.PRICE);

    // another program's longer text is cut to the field, a character of no code page is "?"
    raw.exec("UPDATE records SET NAME = 'ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ', CODE = 'a日b'");
    ASSERT_EQ(file.fetch(pos, &read), 0);
    // 36 characters are cut to the 30 bytes of the NAME field.
    EXPECT_EQ(read.NAME.bytes(), std::string(30, cp("Ж")[0]));
    // A character with no code page byte reads as "?", and the code is blank-padded to its 12
    // bytes.
    EXPECT_EQ(read.CODE.bytes(), "a?b         ");
}

TEST_F(RecordFileTest, GetsByKeyAndFindsTheHighestComponent)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    const Position firstSame = add(file, item("1", 1, 1, "same"));
    const Position two = add(file, item("2", 1, 2, "same"));
    add(file, item("3", 1, 5));
    add(file, item("4", 2, 9));

    // The BYGROUP lookup uses group 1 and component 2, so it finds the record "2".
    buffer_ = item("", 1, 2);
    ASSERT_EQ(file.get(kByGroup), 0);
    EXPECT_EQ(file.position(), two);
    EXPECT_EQ(buffer_.CODE, FixedString<1>("2"));
    // BYNAME ignores case, so "SAME" matches, and of the two equal names the first one added is
    // found.
    buffer_ = item("", 0, 0, "SAME");
    ASSERT_EQ(file.get(kByName), 0);
    EXPECT_EQ(file.position(), firstSame);
    buffer_ = item("", 3, 1);
    EXPECT_EQ(file.get(kByGroup), kRecordNotFound);

    struct Case {
        int group, component;
        bool found;
        std::int64_t value;
    };
    // With group 1, the highest second component among 1, 2 and 5 is 5; group 2 has only 9; group
    // 3 has none. Component 0 with no prefix gives the highest GROUP overall, which is 2.
    for (const Case& c : {Case{1, 1, true, 5}, Case{2, 1, true, 9}, Case{3, 1, false, 0}, Case{0, 0, true, 2}}) {
        const Item probe = item("", c.group, 0);
        std::int64_t value = -1;
        bool found = true;
        // The call returns 0 even when nothing matches, and reports that case through found
        // instead.
        ASSERT_EQ(file.highestComponent(kByGroup, c.component, &probe, value, found), 0);
        EXPECT_EQ(found, c.found) << c.group;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.group;
        }
    }
}

TEST_F(RecordFileTest, AWriteCommitsOrRollsBackWhole)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    // isIdle is true only outside a write; inside one it is false.
    EXPECT_TRUE(file.isIdle());
    Position dropped = 0;
    EXPECT_EQ(file.write([&] {
        EXPECT_FALSE(file.isIdle());
        dropped = add(file, item("A", 1, 1));
        buffer_ = item("A", 2, 2);
        // The body's nonzero return rolls back the earlier add of this same write as well.
        return file.add();  // a duplicate: the whole write is undone
    }),
              kDuplicateKey);
    EXPECT_TRUE(file.isIdle());
    EXPECT_EQ(file.fetch(dropped), kRecordNotFound);

    Position kept = 0;
    ASSERT_EQ(file.write([&] {
        kept = add(file, item("B", 1, 1));
        return 0;
    }),
              0);
    // A body that returns 0 commits, and the file is idle again afterwards.
    EXPECT_EQ(file.fetch(kept), 0);
    EXPECT_TRUE(file.isIdle());
}

// Another program holds the write lock: a write waits the lock wait, trying again, then gives
// up with nothing held, while reads go on; once the lock is gone the write goes through.
TEST_F(RecordFileTest, AWriteWaitsForAnotherProgramsLockThenReportsLocked)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    const Position first = add(file, item("A", 1, 1));
    file.close();  // no connection of ours is copied into the other program
    // The other program holds the file in an IMMEDIATE transaction, so no writer can start.
    test::OtherProgram other(kDisk, "BEGIN IMMEDIATE");
    ASSERT_EQ(file.open(OpenAccess::ReadWrite), 0);
    ASSERT_TRUE(other.lock());

    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(file.write([&] {
        ++runs;
        return file.put();
    }),
              kLocked);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The wait must last about kLockWaitMs, at most 200 ms short of it and less than twice it.
    EXPECT_GE(waited, std::chrono::milliseconds(kLockWaitMs - 200));
    EXPECT_LT(waited, std::chrono::milliseconds(kLockWaitMs * 2));
    // The body never ran, because the lock is taken before the body starts.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(file.isIdle());
    // Reads still work while another program holds the write lock.
    EXPECT_EQ(file.fetch(first), 0);

    other.release();
    buffer_.NAME = "changed";
    // Once the lock is released, the same kind of write commits.
    EXPECT_EQ(file.write([&] { return file.put(); }), 0);
    EXPECT_EQ(file.fetch(first), 0);
    EXPECT_EQ(buffer_.NAME, QStringLiteral("changed"));
}

TEST_F(RecordFileTest, OpenFilesAreListedUntilClosed)
{
    RecordFile file(layout_, &buffer_);
    openNew(file);
    auto count = [&] {
        int n = 0;
        // Counts how many times forEachOpen visits this particular file.
        RecordFile::forEachOpen([&](RecordFile& f) { n += &f == &file; });
        return n;
    };
    EXPECT_EQ(count(), 1);
    // Closing through forEachOpen drops a file from the list.
    RecordFile::forEachOpen([](RecordFile& f) { f.close(); });
    EXPECT_EQ(count(), 0);
    // After that close, fetch reports kFileNotOpen rather than touching the file.
    EXPECT_EQ(file.fetch(1), kFileNotOpen);
}

}  // namespace
