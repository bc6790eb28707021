/*
 * Checks that PageWriter::addText stores text items in a Page that page.text(item) reads back
 * unchanged, along with their rectangle, alignment and advance. Repeated texts are pooled in
 * page.texts once.
 */
#include "platform/ui/report/page_model.h"

#include <gtest/gtest.h>

namespace {

using namespace ui::report;

TEST(PageModel, TextsReadBackAsPutWhateverTheirCharacters)
{
    // The empty text, a lone "?" and characters the code page lacks must all round-trip exactly.
    const QString texts[] = {
        QStringLiteral("Итого по разделу №"),
        QString(),
        QStringLiteral("?"),
        QStringLiteral("цена ? руб."),                  // a question mark of its own, not a lacking character
        QStringLiteral("Ω ≈ 😀"),                       // characters windows-1251 lacks
        QStringLiteral("   1,234.56"),
    };
    Page page;
    PageWriter writer(page);
    // Every item gets the same rectangle, alignment and advance of 12.5, so only the text differs
    // between them.
    for (const QString& t : texts) writer.addText(QRect(100, 200, 3000, 124), t, 0, Qt::AlignRight, 12.5f);
    ASSERT_EQ(page.items.size(), std::size(texts));
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const Item& item = page.items[i];
        EXPECT_EQ(page.text(item), texts[i]);
        EXPECT_EQ(item.rect(), QRect(100, 200, 3000, 124));
        EXPECT_EQ(item.alignment(), Qt::AlignRight);
        EXPECT_EQ(item.advance, 12.5f);
    }
}

TEST(PageModel, ATextThatComesAgainOnThePageIsKeptOnceAndOthersStayTheirOwn)
{
    const QString texts[] = {QStringLiteral("100 м2"), QStringLiteral("1.00"), QStringLiteral("100 м2"),
                             QStringLiteral("100 м3"), QStringLiteral("Ω"), QStringLiteral("1.00")};
    Page page;
    PageWriter writer(page);
    for (const QString& t : texts) writer.addText(QRect(0, 0, 500, 124), t, 0, Qt::AlignLeft, 0);
    QStringList read;
    for (const Item& i : page.items) read << page.text(i);
    EXPECT_EQ(read, QStringList(std::begin(texts), std::end(texts)));
    // The pool holds the four distinct texts once each, 6 + 4 + 6 + 2, so the two repeats add
    // nothing.
    EXPECT_EQ(page.texts.size(), std::size_t(6 + 4 + 6 + 2));
}

}  // namespace
