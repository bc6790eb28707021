// The rate catalogue over eight rates in categories "1", "2" and "A1": its tabs and their
// orders, the name filters, the category selector, "В Смету", what it remembers and its role as
// the work-line form's lookup.
#include "catalogue/rates/browse_raszenki.h"
#include "data/globals.h"
#include "platform/records/scan_slice.h"
#include "platform/ui/windows/procedures.h"
#include "tests/catalogue/catalogue_windows.h"
#include "tests/support/program_settings.h"
#include "tests/support/raw_sqlite.h"

#include "platform/ui/browse/query_store.h"
#include "platform/ui/threads/dialog_script.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QLabel>
#include <QTabWidget>

#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;

// Control numbers of the rate catalogue as the tests reach them through window->control().
enum Controls {
    kList = 1,
    kSelect = 2,
    kPut = 6,
    kQuery = 7,
    kTabs = 8,
    kCode = 10,
    kCategory = 12,
    kName = 15,
    kFilter = 18,
    kClose = 19,
    kFullName = 21
};
// Control numbers of the category form that an unknown selector text opens.
enum CategoryForm { kNewCode = 3, kNewName = 5, kNewOk = 6, kNewCancel = 7 };

// One rate to store: its category code, rate code, name and a whole price that becomes CENA_OB.
struct PricedRate {
    const char* group;
    const char* code;
    const char* name;
    int price;
};
// one without a code, one without a name
const PricedRate kRates[] = {
    {"1", "01-001", "Разработка грунта", 50},        {"1", "01-002", "Засыпка траншей", 120},
    {"2", "02-001", "Кладка стен из кирпича", 300},  {"2", "02-002", "Разборка кладки", 80},
    {"A1", "A1-001", "Окраска 'Люкс' = шёлк", 150},        {"A1", "A1-002", "Скидка 10%", 5},
    {"1", "", "Без шифра_итог", 0},                  {"2", "03-001", "", 200},
};

class Catalogue : public test::CatalogueWindows {
protected:
    // The remembered category and tab are cleared so each test sees a first opening, and no
    // estimate is current.
    Catalogue()
    {
        LastRateCategory.clear();
        LastRateTab = 0;
        GLO::CurrentSmeta = 0;
        addCategories({{"1", u"Земляные работы"_s}, {"2", u"Кладочные работы"_s}, {"A1", u"Отделка"_s}});
        // Each index of kRates fills the rate buffer once, with unit м3 and CODER 1 for all of
        // them.
        addRecords(FileId::Raszenki, int(std::size(kRates)), [](int i) {
            const PricedRate& r = kRates[i];
            WRK().GROUP = QString::fromUtf8(r.group);
            WRK().NRAS = QString::fromUtf8(r.code);
            WRK().NAME = QString::fromUtf8(r.name);
            WRK().EDIZM = QStringLiteral("м3");
            WRK().CENA_OB = Decimal(r.price);
            WRK().CODER = 1;
        });
    }
    ~Catalogue() override
    {
        // the caller writes into this fixture as it ends
        if (ui::Scheduler::instance().isRunning(thread)) ui::post(thread, EVENT::CloseWindow);
        // Waits up to 5000 ms for the thread, then unregisters UpdateWrksInSmt, which
        // PutInEstimate registers with a lambda capturing the fixture.
        test::waitEnded(thread, 5000);
        GLO::CurrentSmeta = 0;
        ui::unregisterProcedure("UpdateWrksInSmt");
    }

    // On the procedure's thread it optionally reads a rate by code into the buffer, sets the
    // request and runs BrowseRaszenki. Once that returns, picked holds the code the catalogue left
    // in the buffer.
    void open(std::uint8_t request = ui::REQUEST::None, const QString& rateInBuffer = {})
    {
        call([=, this] {
            if (!rateInBuffer.isEmpty()) readRate(rateInBuffer);
            ProcRequest() = request;
            BrowseRaszenki();
            picked = WRK().NRAS.toQString();
        });
        ASSERT_TRUE(window);
    }
    void tab(int number)
    {
        // Tabs are numbered from 1 here and indexed from 0 by QTabWidget, so tab(2) selects index
        // 1.
        static_cast<QTabWidget*>(window->control(kTabs)->widget())->setCurrentIndex(number - 1);
        settle();
    }
    QComboBox* selector() { return static_cast<QComboBox*>(window->control(kCategory)->widget()); }
    // The line edit is emptied with selectAll and del before typing, so the new text replaces the
    // old one instead of extending it; Return then applies it.
    void typeInSelector(const QString& text)
    {
        QLineEdit* edit = selector()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        edit->del();
        type(edit, text);
        key(edit, Qt::Key_Return);
    }
    void search(int control, const QString& text)
    {
        // The entry is retyped and the search applied only on Return.
        retype(window, control, text);
        key(window->control(control)->widget(), Qt::Key_Return);
    }
    // Column 0 holds names and column 1 codes.
    std::vector<QString> names() { return column(window, 0); }
    std::vector<QString> codes() { return column(window, 1); }

    // A text typed into a search entry, and the names the list then shows.
    struct NameSearch {
        const char* text;
        std::vector<QString> names;
    };
    // The searches run in turn on the same entry, each failure labelled by its text.
    void expectSearches(int entry, std::initializer_list<NameSearch> searches)
    {
        for (const NameSearch& s : searches) {
            SCOPED_TRACE(s.text);
            search(entry, QString::fromUtf8(s.text));
            EXPECT_EQ(names(), s.names);
        }
    }

    QString picked;
};

TEST_F(Catalogue, EachTabListsItsRatesInItsOrder)
{
    open();
    // The first tab orders by code and leaves out the rate without a code, so 7 of the 8 rates
    // show and 03-001 sorts before A1-001.
    EXPECT_EQ(codes(), (std::vector<QString>{"01-001", "01-002", "02-001", "02-002", "03-001", "A1-001", "A1-002"}));
    EXPECT_EQ(window->title(), "Справочник");
    tab(2);  // category "1" on a first opening
    // Category "1" in code order puts the rate with an empty code first.
    EXPECT_EQ(names(), (std::vector<QString>{u"Без шифра_итог"_s, u"Разработка грунта"_s, u"Засыпка траншей"_s}));
    EXPECT_EQ(selector()->currentText(), u"Земляные работы"_s);
    // Tabs 3 and 4 both order by name, and the rate without a name does not appear.
    for (int t : {3, 4}) {
        tab(t);
        EXPECT_EQ(names(), (std::vector<QString>{u"Без шифра_итог"_s, u"Засыпка траншей"_s, u"Кладка стен из кирпича"_s,
                                                 u"Окраска 'Люкс' = шёлк"_s, u"Разборка кладки"_s, u"Разработка грунта"_s,
                                                 u"Скидка 10%"_s}));
    }
    // the code locator: typed into the list, shown in its own entry, never in the buffer's name box
    tab(1);
    // Typing into the list locates the first code with that prefix.
    type(list(window).view(), "02-0");
    EXPECT_EQ(highlighted(window, 1), "02-001");
    EXPECT_EQ(text(window, kCode), "02-0");
    EXPECT_EQ(text(window, kFullName), u"Кладка стен из кирпича"_s);
    // the name column's tooltip is the row's full name
    const QModelIndex first = list(window).model().index(0, 0);
    EXPECT_EQ(list(window).model().data(first, Qt::ToolTipRole).toString(), list(window).model().text(0, 0));
}

// It opens with the prices in view (as far as the screen has room); grown, its list and the
// full name take the room, the search entries keep their size and the lookup's buttons the
// right edge.
TEST_F(Catalogue, GrowsWithItsListWhileTheSearchEntriesKeepTheirSizeAndTheButtonsTheRightEdge)
{
    open(ui::REQUEST::SelectRecord);
    QWidget* content = window->content();
    ui::BrowseList& rates = list(window);
    // Either the whole header fits in the viewport, or the window is at least as wide as the
    // screen's available area.
    const bool allColumnsShown = rates.view()->horizontalHeader()->length() <= rates.view()->viewport()->width();
    // a window of its own, it has its borders on the screen too
    EXPECT_TRUE(allColumnsShown ||
                window->topWidget()->frameGeometry().width() >= content->screen()->availableGeometry().width());
    // duX converts dialog units to pixels.
    EXPECT_GT(content->width(), window->duX(384));

    const auto widthOf = [&](int control) { return window->control(control)->widget()->width(); };
    const auto toRightEdge = [&](int control) {
        const QWidget* w = window->control(control)->widget();
        // The distance from a control's right edge to the content's right edge, taken in content
        // coordinates.
        return content->width() - w->mapTo(content, QPoint(w->width(), 0)).x();
    };
    const std::vector<int> entries = {kCode, kCategory, kName, kFilter}, buttons = {kSelect, kPut, kQuery};
    std::vector<int> entryWidths, distances;
    for (int c : entries) entryWidths.push_back(widthOf(c));
    for (int c : buttons) distances.push_back(toRightEdge(c));
    const int listWidth = rates.width(), nameWidth = widthOf(kFullName);

    // The window grows by 150 by 100 pixels, and pump(20) lets the layout take the new size.
    window->topWidget()->resize(window->topWidget()->width() + 150, window->topWidget()->height() + 100);
    test::pump(20);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(widthOf(entries[i]), entryWidths[i]) << entries[i];
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(toRightEdge(buttons[i]), distances[i]) << buttons[i];
    // The list and the full-name entry each take all 150 extra pixels.
    EXPECT_EQ(rates.width(), listWidth + 150);
    EXPECT_EQ(widthOf(kFullName), nameWidth + 150);
    press(window, kClose);
}

TEST_F(Catalogue, TheNameTabsShowTheRatesWhoseNameContainsTheTextLiterally)
{
    open();
    // Tab 3 searches through kName and tab 4 through kFilter, and both must give the same results.
    for (auto [t, entry] : {std::pair{3, kName}, std::pair{4, kFilter}}) {
        SCOPED_TRACE(t);
        tab(t);
        // Cyrillic case is ignored ("КЛАД" finds "Кладка"), but ё is not matched by Е, so "ШЕЛ"
        // finds nothing. %, _ and ' are matched as plain characters, not as wildcards or quotes.
        expectSearches(entry, {
            {"КЛАД", {u"Кладка стен из кирпича"_s, u"Разборка кладки"_s}},
            {"10%", {u"Скидка 10%"_s}},
            {"'", {u"Окраска 'Люкс' = шёлк"_s}},
            {"_", {u"Без шифра_итог"_s}},
            {"%", {u"Скидка 10%"_s}},
            {"шёл", {u"Окраска 'Люкс' = шёлк"_s}},
            {"ШЕЛ", {}},
            {"нет", {}},
            // a trailing blank hides no name that ends with the text, by the index or not
            {"кладки ", {u"Разборка кладки"_s}},
            {"_ ", {u"Без шифра_итог"_s}},
        });
        // Both a text of blanks and an empty text show all seven named rates.
        search(entry, u"  "_s);
        EXPECT_EQ(names().size(), 7u);
        search(entry, {});
        EXPECT_EQ(names().size(), 7u);
    }
}

// Many rates, two of them at the end of the name order, and reads sliced as finely as they
// can be: a search for a text that few names hold walks the whole file in slices.
class CatalogueScan : public test::CatalogueWindows {
protected:
    CatalogueScan()
    {
        LastRateCategory.clear();
        // Tab 3 is remembered so the catalogue opens there; the keystroke test later reads the
        // typed text from kName.
        LastRateTab = 3;
        GLO::CurrentSmeta = 0;
        addRecords(FileId::Raszenki, 3000, [](int i) {
            // Codes run from 00000 to 02999; only rates 1400 and 2100 have names with Ъ.
            WRK().NRAS = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            WRK().NAME = i == 1400 ? u"Работа Ъ"_s : i == 2100 ? u"Работа ЪЫ"_s : QStringLiteral("Работа %1").arg(i);
            WRK().CODER = 1;
        });
        // A zero slice time makes every scan slice as short as possible. kDefaultSlice is a
        // member, so it was read before this body ran and holds the slice time to restore.
        records::scan::setSliceTime(std::chrono::microseconds(0));
    }
    ~CatalogueScan() override
    {
        records::scan::setSliceTime(kDefaultSlice);
        if (ui::Scheduler::instance().isRunning(thread)) ui::post(thread, EVENT::CloseWindow);
        test::waitEnded(thread, 5000);
    }
    const std::chrono::microseconds kDefaultSlice = records::scan::sliceTime();
};

TEST_F(CatalogueScan, AKeystrokeDuringALongSearchAbandonsItForTheNewerText)
{
    call([] { BrowseRaszenki(); });
    ASSERT_TRUE(window);
    std::vector<std::vector<QString>> shown;
    ui::BrowseModel& model = list(window).model();
    auto record = [&] { shown.push_back(column(window, 0)); };
    // Every reset or change of the model is recorded, so the test can later check that no
    // intermediate result showed.
    QObject::connect(&model, &QAbstractItemModel::modelReset, record);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, record);
    QTableView* view = list(window).view();
    view->setFocus();
    auto press = [&](const QString& c) {
        // A key event with key code 0 and only text reaches the view as a typed character.
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(view, &event);
    };
    press(u"Ъ"_s);
    // the search has begun and gives the event loop back between its slices
    QCoreApplication::processEvents();
    // The first search must still be running when the second key arrives, or nothing would be
    // abandoned.
    ASSERT_FALSE(ui::isWaitingIdle(thread));
    press(u"Ы"_s);
    settle();
    // Only the name with "ЪЫ" matches the newer text.
    EXPECT_EQ(column(window, 0), (std::vector<QString>{u"Работа ЪЫ"_s}));
    EXPECT_EQ(text(window, kName), u"ЪЫ"_s);
    // the older text's rows never showed
    for (const auto& rows : shown) EXPECT_NE(rows, (std::vector<QString>{u"Работа Ъ"_s, u"Работа ЪЫ"_s}));
}

TEST_F(Catalogue, TheSelectorChoosesByTypedPrefixOrAddsTheCategoryItNamesNot)
{
    open();
    tab(2);
    // The prefix "кла" chooses "Кладочные работы", so the list narrows to category "2".
    typeInSelector(u"кла"_s);
    EXPECT_EQ(selector()->currentText(), u"Кладочные работы"_s);
    EXPECT_EQ(codes(), (std::vector<QString>{"02-001", "02-002", "03-001"}));

    // an unknown name opens the category form with it; cancelled, the text goes
    typeInSelector(u"Кровля"_s);
    ui::Window* form = top();
    ASSERT_NE(form, window);
    EXPECT_EQ(text(form, kNewName), u"Кровля"_s);
    press(form, kNewCancel);
    ASSERT_EQ(top(), window);
    // After cancelling, the selector is empty but the list keeps category "2".
    EXPECT_EQ(selector()->currentText(), "");
    EXPECT_EQ(codes(), (std::vector<QString>{"02-001", "02-002", "03-001"}));

    // completed, the new category is the chosen one
    typeInSelector(u"Кровля"_s);
    form = top();
    ASSERT_NE(form, window);
    // The new category gets the code K5; it has no rates yet, so the list is empty, and its code
    // sorts after the existing ones.
    retype(form, kNewCode, "K5");
    press(form, kNewOk);
    ASSERT_EQ(top(), window);
    EXPECT_EQ(selector()->currentText(), u"Кровля"_s);
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(categoryCodes(), (std::vector<QString>{"1", "2", "A1", "K5"}));
}

TEST_F(Catalogue, ANewRateStartsInTheCategoryOfTheCategoryTabOnly)
{
    // Control numbers of the rate form, and the catalogue's insert button.
    enum RateForm { kGroup = 5, kCancel = 24 };
    enum { kInsert = 3 };
    open();
    tab(2);
    typeInSelector(u"Клад"_s);
    // Only the category tab (tab 2) passes category "2" to the new rate; tabs 1 and 3 leave it
    // empty.
    for (auto [t, group] : {std::pair{2, "2"}, std::pair{1, ""}, std::pair{3, ""}}) {
        SCOPED_TRACE(t);
        tab(t);
        press(window, kInsert);
        ui::Window* form = top();
        ASSERT_NE(form, window);
        EXPECT_EQ(text(form, kGroup), group);
        press(form, kCancel);
        ASSERT_EQ(top(), window);
    }
}

TEST_F(Catalogue, ACategoryChosenOnItsTabComesBackOnReopeningWhateverItsCode)
{
    open();
    tab(2);
    // "Отд" chooses "Отделка", whose code A1 is not a number.
    typeInSelector(u"Отд"_s);
    ui::post(thread, EVENT::CloseWindow);
    ASSERT_TRUE(ended());
    open();
    // Reopened, it shows index 1, which is tab 2.
    EXPECT_EQ(static_cast<QTabWidget*>(window->control(kTabs)->widget())->currentIndex(), 1);
    EXPECT_EQ(selector()->currentText(), u"Отделка"_s);
    EXPECT_EQ(codes(), (std::vector<QString>{"A1-001", "A1-002"}));
}

TEST_F(Catalogue, AsALookupItPicksTheRateOrPutsTheBufferBack)
{
    // Rate 02-002 is in the buffer before opening. Row 0 is clicked and the window closed, so the
    // lookup is cancelled and the buffer goes back to 02-002.
    open(ui::REQUEST::SelectRecord, "02-002");
    EXPECT_FALSE(window->control(kSelect)->isHidden());
    click(window, 0);
    press(window, kClose);
    ASSERT_TRUE(ended());
    EXPECT_EQ(response, ui::RESPONSE::Cancelled);
    EXPECT_EQ(picked, "02-002");

    open(ui::REQUEST::SelectRecord, "02-002");
    click(window, 1);
    // A double click on row 1 (01-002) completes the lookup with that rate.
    QTest::mouseDClick(list(window).view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list(window).view()->visualRect(list(window).model().index(1, 0)).center());
    settle();
    ASSERT_TRUE(ended());
    EXPECT_EQ(response, ui::RESPONSE::Completed);
    EXPECT_EQ(picked, "01-002");
}

// --- the query

class CatalogueQuery : public Catalogue {
protected:
    QDialog* queryWindow()
    {
        ui::Window* w = top();
        // The query window is the QDialog inside the top window when that window is not the
        // catalogue; otherwise there is none.
        return w && w != window ? w->content()->findChild<QDialog*>() : nullptr;
    }
    template <class W>
    W* in(const QString& name)
    {
        QDialog* d = queryWindow();
        // Finds a child of the query dialog by object name; null when no dialog is open. set() and
        // click() use the result without checking it.
        return d ? d->findChild<W*>(name) : nullptr;
    }
    // The row of each column, in the list's order; `how` the operator's place in its list.
    void set(int row, int how, const QString& value)
    {
        in<QComboBox>(QStringLiteral("operator%1").arg(row))->setCurrentIndex(how);
        in<QLineEdit>(QStringLiteral("value%1").arg(row))->setText(value);
    }
    void click(const char* button)
    {
        in<QPushButton>(QString::fromLatin1(button))->click();
        settle();
    }
    // Rows and operator indices as the query dialog lists them: name row 0, price row 3; equal 0,
    // greater 4, contains 6.
    static constexpr int kNameRow = 0, kPriceRow = 3;
    static constexpr int kEqual = 0, kGreater = 4, kContains = 6;
};

TEST_F(CatalogueQuery, NarrowsEveryTabWithItsRangeAndLocatorUntilCleared)
{
    open();
    press(window, kQuery);
    ASSERT_TRUE(queryWindow());
    set(kPriceRow, kGreater, "abc");  // no number: refused, the window stays
    click("ok");
    ASSERT_TRUE(queryWindow());
    set(kPriceRow, kGreater, "100");
    click("ok");
    ASSERT_EQ(top(), window);
    // Prices over 100 are 120, 300, 200 and 150, which gives 01-002, 02-001, 03-001 and A1-001.
    EXPECT_EQ(codes(), (std::vector<QString>{"01-002", "02-001", "03-001", "A1-001"}));

    press(window, kQuery);
    set(kNameRow, kContains, u"кирп"_s);
    click("ok");
    EXPECT_EQ(codes(), (std::vector<QString>{"02-001"}));
    // The query applies on every tab: tab 3 shows the one match by name and tab 2 shows nothing
    // for category "1".
    tab(3);
    EXPECT_EQ(names(), (std::vector<QString>{u"Кладка стен из кирпича"_s}));
    tab(2);  // category "1" has none
    EXPECT_TRUE(names().empty());
    tab(4);
    search(kFilter, u"стен"_s);
    EXPECT_EQ(names(), (std::vector<QString>{u"Кладка стен из кирпича"_s}));
    // The filter text and the query combine: "разбор" matches "Разборка кладки", but the query
    // leaves it out.
    search(kFilter, u"разбор"_s);
    EXPECT_TRUE(names().empty());

    press(window, kQuery);
    // Clearing the query leaves the tab's own filter, so tab 4 shows the "разбор" match, and tab 1
    // shows all seven again.
    click("clear");
    EXPECT_EQ(names(), (std::vector<QString>{u"Разборка кладки"_s}));
    tab(1);
    EXPECT_EQ(codes().size(), 7u);
}

// A price in the query reads as a number entry reads it; one that is no number is refused with
// a word, and the list stays as it was.
TEST_F(CatalogueQuery, ReadsPricesWithADecimalCommaAndBlanksBetweenThousands)
{
    // 500.50, 1200.50, 3000.50, 800.50, 1500.50, 50.50, 0.50, 2000.50
    ASSERT_EQ(RawConnection("RASZENKI.TPS").exec("UPDATE records SET CENA_OB = CENA_OB * 10 + 50"), SQLITE_OK);
    open();
    const std::vector<QString> over1000 = {"01-002", "02-001", "03-001", "A1-001"};
    struct Case {
        int how;
        const char* value;
        std::vector<QString> codes;
    };
    // Accepted forms: a decimal comma, a blank or no-break space between thousands, comma
    // thousands with a decimal point, and a plain point. Over 1000.5 that gives 1200.50, 3000.50,
    // 2000.50 and 1500.50.
    const Case cases[] = {
        {kGreater, "1000,5", over1000},
        {kGreater, "1 000,5", over1000},
        {kGreater, "1\u00A0000,50", over1000},
        {kGreater, "1,000.5", over1000},
        {kGreater, "1000.5", over1000},
        {kGreater, "500,5", {"01-002", "02-001", "02-002", "03-001", "A1-001"}},
        {kEqual, "1 200,50", {"01-002"}},
    };
    for (const Case& c : cases) {
        press(window, kQuery);
        set(kPriceRow, c.how, QString::fromUtf8(c.value));
        click("ok");
        ASSERT_EQ(top(), window) << c.value;
        EXPECT_EQ(codes(), c.codes) << c.value;
    }
    // Refused: letters, two commas, a thousands group of two digits, and a lone minus.
    for (const char* refused : {"abc", "1,000,5", "1 00", "-"}) {
        press(window, kQuery);
        set(kPriceRow, kGreater, QString::fromUtf8(refused));
        click("ok");
        ASSERT_TRUE(queryWindow()) << refused;
        // The message quotes the refused text, and focus goes back to the price entry so it can be
        // corrected.
        EXPECT_EQ(in<QLabel>("refused")->text(), u"\"%1\" is not a number."_s.arg(QString::fromUtf8(refused))) << refused;
        EXPECT_TRUE(in<QLineEdit>(QStringLiteral("value%1").arg(kPriceRow))->hasFocus()) << refused;
        click("cancel");
        EXPECT_EQ(codes(), (std::vector<QString>{"01-002"})) << refused;  // the query before stays
    }
}

TEST_F(CatalogueQuery, ASavedQueryComesBackAsItWasAndAppliesFromThePopup)
{
    test::ProgramSettings settings;
    // The name and the value hold quotes, equals signs and a leading blank, so they must come back
    // unchanged from storage.
    const QString name = u"Люкс = 'да'"_s;
    const QString value = u" 'Люкс' = ш"_s;
    open();
    press(window, kQuery);
    set(kNameRow, kContains, value);
    in<QComboBox>("name")->setEditText(name);
    click("save");
    click("cancel");
    ASSERT_EQ(top(), window);
    EXPECT_EQ(codes().size(), 7u);  // saved, not applied

    // The settings are closed and reopened from settingsFileName, so the store reads what was
    // written to the file.
    settings.file.Kill();  // read back from the file
    settings.file.Init(settingsFileName);
    ui::QueryStore store(QStringLiteral("BrowseRaszenki"));
    EXPECT_EQ(store.Names(), QStringList{name});
    // The query comes back as column 0 with Contains and the value untouched, leading blank
    // included.
    EXPECT_EQ(store.Load(name), (ui::Query{{0, records::Comparison::Contains, value}}));

    // the popup: the list's three items, then the saved queries
    ui::scriptPopupChoice(4);
    QTest::mouseClick(list(window).view()->viewport(), Qt::RightButton, Qt::NoModifier,
                      list(window).view()->visualRect(list(window).model().index(0, 0)).center());
    settle();
    // Choosing the saved query from the popup applies it, and only the "Люкс" rate stays.
    EXPECT_EQ(names(), (std::vector<QString>{u"Окраска 'Люкс' = шёлк"_s}));
}

// A read-only rates file of an earlier build, without the folded copy of the names: it opens
// for reading, and the name filter and the query find the texts as literally as ever.
TEST_F(CatalogueQuery, FiltersAReadOnlyFileOfAnEarlierBuildByItsNames)
{
    // The folded copy of NAME is dropped and the file made read-only before opening.
    ASSERT_EQ(RawConnection("RASZENKI.TPS").dropFoldedCopy("NAME"), SQLITE_OK);
    ASSERT_EQ(::chmod("RASZENKI.TPS", 0444), 0);
    open();
    tab(3);
    // Lower-case "клад" still finds "Кладка" without the folded copy, and % and _ still match as
    // plain characters.
    expectSearches(kName, {
        {"клад", {u"Кладка стен из кирпича"_s, u"Разборка кладки"_s}},
        {"10%", {u"Скидка 10%"_s}},
        {"_", {u"Без шифра_итог"_s}},
    });
    search(kName, {});
    press(window, kQuery);
    set(kNameRow, kContains, u"КИРП"_s);
    click("ok");
    EXPECT_EQ(names(), (std::vector<QString>{u"Кладка стен из кирпича"_s}));
}

// --- stored list formats

const QString kDesign =
    u"295L(2)|MP~Наименование работы~@s220@Q'WRK:NAME'80L(2)|M~Шифр ед. Расценок~@s36@65L(2)|M~Ед. Измерения~@s25@"
    u"39R(1)|M~Стоим.Ед.~C(0)@n-10.2@39R(1)|M~Зар.Пл.~C(0)@n-10.2@46R(1)|M~Эксп. машин~C(0)@n-10.2@"
    u"68D(12)|M~Зар.Пл.Машиниста~C(0)@n-10.2@"_s;

// Replaces the code column's "80L(2)" width token with another width; the rest of the design stays
// the same.
QString withCodeWidth(int width) { return QString(kDesign).replace(u"80L(2)"_s, QString::number(width) + u"L(2)"_s); }

TEST_F(Catalogue, TheListTakesTheStoredFormatOnlyOfItsOwnDesignAndStoresItsWidths)
{
    test::ProgramSettings settings;
    const QString section = QStringLiteral("BrowseRaszenki");
    const QString other = u"80L(2)|M~Шифр~@s36@"_s;
    const struct {
        const char* what;
        QString original, user;
        int width;  // of the code column as the list opens
    } cases[] = {
        {"no original", {}, withCodeWidth(120), 80},
        {"equal original, no user format", kDesign, {}, 80},
        {"equal original, other widths", kDesign, withCodeWidth(120), 120},
        {"equal original, other columns", kDesign, other, 80},
        {"another design", withCodeWidth(90), withCodeWidth(120), 80},
        {"original without @", u"80L"_s, withCodeWidth(120), 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The original and the user format are stored per list under keys ending in "Browse:1".
        test::ProgramSettings::ini().setValue(section, "SRCFOriginal?Browse:1", c.original);
        test::ProgramSettings::ini().setValue(section, "SRCF?Browse:1", c.user);
        open();
        EXPECT_EQ(list(window).columnWidthsDu()[1], c.width);
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());
        // Closing always stores kDesign as the original and the design with the width the column
        // opened at.
        EXPECT_EQ(test::ProgramSettings::ini().value(section, "SRCFOriginal?Browse:1"), kDesign);
        EXPECT_EQ(test::ProgramSettings::ini().value(section, "SRCF?Browse:1"), withCodeWidth(c.width));
    }

    // a dragged width survives reopening; Ctrl+Alt+R gives the design widths back
    open();
    // 150 dialog units are set in pixels through duX, and read back in dialog units after
    // reopening.
    list(window).view()->setColumnWidth(1, window->duX(150));
    ui::post(thread, EVENT::CloseWindow);
    ASSERT_TRUE(ended());
    open();
    EXPECT_EQ(list(window).columnWidthsDu()[1], 150);
    // Ctrl+Alt+R restores the design width of 80.
    key(list(window).view(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(list(window).columnWidthsDu()[1], 80);
}

// --- "В Смету"

struct LineSeen {
    // The -1 defaults show that the form never ran.
    int request = -1;
    QString code;
    std::int16_t estimate = -1;
    Decimal koeff, price;
    int section = -1;
};

class PutInEstimate : public Catalogue {
protected:
    PutInEstimate()
    {
        // estimate 7 with sections 1, 3 and one the line form cannot take; 8 without sections
        addRecords(FileId::Headers, 2, [](int i) { DFL().NUMBER = std::int16_t(7 + i); });
        // Estimate 8 has no sections, while estimate 7 gets sections 1, 3 and 300.
        const int sections[] = {1, 3, 300};
        addRecords(FileId::GroupsWks, 3, [&](int i) {
            GRO().NUMSMET = 7;
            GRO().NUMINSMETA = std::int16_t(sections[i]);
        });
        // Instead of the line form, the stub counts openings, records what the buffers hold, then
        // clears the request and reports cancellation.
        ui::registerProcedure("UpdateWrksInSmt", [this](const ui::ProcedureArgs&) {
            ++forms;
            seen = {ProcRequest(), NSB().NRAS.toQString(), NSB().CODER, Decimal(NSB().KOOEFF), Decimal(NSB().CENA_OB),
                    GRO().NUMINSMETA};
            ProcRequest() = 0;
            ProcResponse() = ui::RESPONSE::Cancelled;
        });
    }
    // opened on a thread whose line buffer holds the last line it left
    void openWithStaleLine(std::uint8_t request = ui::REQUEST::None)
    {
        // Stale code, CODER and price are put in the line buffer so the put must clear them.
        call([=] {
            NSB().NRAS = "old";
            NSB().CODER = 7;
            NSB().CENA_OB = Decimal(99);
            ProcRequest() = request;
            BrowseRaszenki();
        });
        ASSERT_TRUE(window);
    }
    bool putEnabled() { return window->control(kPut)->isEnabled(); }

    int forms = 0;
    LineSeen seen;
};

TEST_F(PutInEstimate, IsEnabledByAnEstimateAtSetUpOnlyAndNeverForALookup)
{
    const struct {
        int estimate;
        std::uint8_t request;
        bool enabled;
    } cases[] = {{0, ui::REQUEST::None, false}, {7, ui::REQUEST::None, true}, {7, ui::REQUEST::SelectRecord, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.estimate);
        GLO::CurrentSmeta = c.estimate;
        openWithStaleLine(c.request);
        EXPECT_EQ(putEnabled(), c.enabled);
        GLO::CurrentSmeta = 7;  // chosen later: no change
        // Gaining focus does not enable the button again; its state was fixed at opening.
        ui::post(thread, EVENT::GainFocus);
        settle();
        EXPECT_EQ(putEnabled(), c.enabled);
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());
    }
}

TEST_F(PutInEstimate, OpensTheLineFormOnACleanLineOfTheEstimatesLastSection)
{
    GLO::CurrentSmeta = 7;
    openWithStaleLine();
    press(window, kPut);
    ASSERT_EQ(forms, 1);
    EXPECT_EQ(seen.request, ui::REQUEST::InsertRecord);
    EXPECT_EQ(seen.code, "");
    EXPECT_EQ(seen.estimate, 0);  // nothing reserved: the form numbers the line
    EXPECT_EQ(seen.koeff, Decimal(1));
    EXPECT_EQ(seen.price, Decimal(0));
    // Section 300, which the form cannot take, is passed over, so 3 is the last section used.
    EXPECT_EQ(seen.section, 3);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PutInEstimate, SaysWhyWhenTheEstimateIsGoneOrHasNoSection)
{
    const struct {
        int atSetUp, whenPressed;
        const char* said;
    } cases[] = {
        {7, 0, "Вы не выбрали смету для работы. |Если хотите добавить новую, вернитесь к списку смет."},
        {7, 9, "Вы не выбрали смету для работы. |Если хотите добавить новую, вернитесь к списку смет."},
        {8, 8, "В смете нет ни одного раздела. |Добавьте раздел в редакторе сметы."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        messages.clear();
        GLO::CurrentSmeta = c.atSetUp;
        openWithStaleLine();
        GLO::CurrentSmeta = c.whenPressed;
        press(window, kPut);
        // The form never opens; a single information message says why.
        EXPECT_EQ(forms, 0);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.said));
        EXPECT_EQ(messages.shown()[0].caption, u"Выбор сметы"_s);
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());
    }
}

}  // namespace
