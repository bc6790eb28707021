// A commit over two files killed at each step of SQLite's super-journal: after the next open
// the folder holds only the record files, and the data is either all before or all after.

#include "platform/records/record_file.h"

#include "tests/platform/records/test_records.h"
#include "tests/support/killing_vfs.h"

#include <gtest/gtest.h>

namespace {

using namespace records;

// The moments of a commit over two files at which the process is killed.
const test::KillWhen superJournalSynced = [](const test::DiskStep& s) {
    return s.superJournal && s.kind == test::DiskStep::Sync && s.done;  // no journal points to it yet
};
const test::KillWhen superJournalDeleting = [](const test::DiskStep& s) {
    return s.superJournal && s.kind == test::DiskStep::Delete && !s.done;  // every journal points to it
};
const test::KillWhen superJournalDeleted = [](const test::DiskStep& s) {
    return s.superJournal && s.kind == test::DiskStep::Delete && s.done;  // the journals are still there
};

class SuperJournalTest : public RecordsTest {
protected:
    // A parent record in the main file and three children in the other, all of group 1, alone
    // in the folder.
    void makeFiles()
    {
        for (const QString& name : folder()) QFile::remove(name);
        RecordFile parents(layout_, &buffer_);
        openNew(parents);
        add(parents, item("P", 1, 1));
        RecordFile children(childLayout_, &child_);
        openNew(children);
        for (const char* code : {"C1", "C2", "C3"}) {
            child_ = item(code, 1, 1);
            ASSERT_EQ(children.add(), 0);
        }
    }

    // The parent moves to group 2 with its children, in one commit over both files.
    void moveToGroup2()
    {
        RecordFile parents(layout_, &buffer_);
        if (parents.open(OpenAccess::ReadWrite) != 0 || parents.fetch(1) != 0 || parents.attach(childLayout_) != 0) return;
        const Item old = buffer_;
        parents.write([&] {
            buffer_.GROUP = 2;
            const int code = parents.put();
            return code ? code : parents.cascadeUpdate(childLayout_, links_, &old, &buffer_);
        });
    }

    // Opens both files as the program opens them, the main file first.
    void openBoth()
    {
        RecordFile parents(layout_, &buffer_);
        ASSERT_EQ(parents.open(OpenAccess::ReadWrite), 0) << parents.lastError().text.toStdString();
        RecordFile children(childLayout_, &child_);
        ASSERT_EQ(children.open(OpenAccess::ReadWrite), 0) << children.lastError().text.toStdString();
    }

    static std::vector<std::int64_t> groupsIn(const char* disk)
    {
        RawConnection raw(disk);
        EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << disk;
        return raw.integers("SELECT \"GROUP\" FROM records ORDER BY pos");
    }

    static QStringList folder()
    {
        return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    const Layout childLayout_ = itemBuilder(1, "Spares").build();
    const std::vector<std::pair<int, int>> links_ = {{1, 1}};  // GROUP -> GROUP
    Item child_;
};

TEST_F(SuperJournalTest, AfterAKilledCommitTheNextOpenLeavesOnlyTheRecordFilesAndWholeData)
{
    struct Case {
        const char* what;
        test::KillWhen commitKilled;
        bool recoveryKilled;  // the next open's rollback killed too, once the journals are deleted
        std::int64_t group;   // of every record afterwards
    };
    const Case cases[] = {
        {"super-journal on disk, no journal pointing to it", superJournalSynced, false, 1},
        {"every journal pointing to the super-journal", superJournalDeleting, false, 1},
        {"rollback killed after the journals are deleted", superJournalDeleting, true, 1},
        {"commit done, journals left", superJournalDeleted, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFiles();
        ASSERT_TRUE(test::killedDuring(c.commitKilled, [this] { moveToGroup2(); }));
        const QStringList afterKill = folder();
        EXPECT_EQ(afterKill.filter(QStringLiteral("-journal")).size(), 2) << afterKill.join(u' ').toStdString();
        // the commit is done once its super-journal is deleted
        EXPECT_EQ(afterKill.filter(QStringLiteral("-mj")).size(), c.group == 2 ? 0 : 1);
        if (c.recoveryKilled) {
            ASSERT_TRUE(test::killedDuring(superJournalDeleting, [this] { openBoth(); }));
            EXPECT_TRUE(folder().filter(QStringLiteral("-journal")).isEmpty()) << folder().join(u' ').toStdString();
            EXPECT_EQ(folder().filter(QStringLiteral("-mj")).size(), 1) << folder().join(u' ').toStdString();
        }

        openBoth();
        EXPECT_EQ(folder().join(u' ').toStdString(), "ITEMSOFT.TPS SPARES.TPS");
        EXPECT_EQ(groupsIn("ITEMSOFT.TPS"), std::vector<std::int64_t>{c.group});
        EXPECT_EQ(groupsIn("SPARES.TPS"), std::vector<std::int64_t>(3, c.group));
    }
}

}  // namespace
