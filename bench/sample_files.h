#pragma once
// The record files the window benchmarks open: a rate catalogue and a large estimate, written
// on a logical thread of their own (bench/window_threads.h) into the current folder.

#include "bench/window_threads.h"
#include "data/thread_data.h"

#include <QString>

#include <cstdint>

namespace bench {

// "C007"
inline QString categoryCode(int i) { return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')); }

// Records added to the file, each cleared and then filled by fill(i).
template <class Fill>
void addAll(FileId file, int count, Fill fill)
{
    Relate(file).Open();
    records::RecordFile& f = Access(file).file();
    f.write([&] {
        for (int i = 0; i < count; ++i) {
            Access(file).layout().clear(Access(file).buffer());
            fill(i);
            if (const int code = f.add()) return code;
        }
        return 0;
    });
    Relate(file).Close();
}

// `rates` rates, the first `bigCategory` of them in category "C000" and the rest shared by the
// other `categories - 1`; and `browsedCategories` rate categories.
inline void fillRates(int rates, int bigCategory, int categories, int browsedCategories)
{
    onThread([=] {
        addAll(FileId::Raszenki, rates, [=](int i) {
            WRK().GROUP = categoryCode(i < bigCategory ? 0 : 1 + i % (categories - 1));
            WRK().NRAS = QStringLiteral("Е%1-%2").arg(i % 97).arg(i);
            WRK().NAME = QStringLiteral("Устройство конструкции номер %1 на высоте до 15 м").arg(i);
            WRK().EDIZM = QStringLiteral("м3");
            WRK().CODER = 1;
        });
        addAll(FileId::NSBRAZ, browsedCategories, [](int i) {
            NSR().KEY_ROOT = QStringLiteral("К%1").arg(i, 4, 10, QLatin1Char('0'));
            NSR().NAME = QStringLiteral("Категория расценок %1").arg(i);
        });
    });
}

// `headers` estimate headers; estimate number `estimate` has `sections` sections of
// `linesEach` lines each (a line holds its section in one byte, so at most 255 sections).
inline void fillEstimate(int headers, std::int16_t estimate, int sections, int linesEach)
{
    onThread([=] {
        addAll(FileId::Headers, headers, [](int i) {
            DFL().NUMBER = std::int16_t(i + 1);
            DFL().NAME = QStringLiteral("Смета номер %1 на ремонт здания").arg(i + 1);
            DFL().ZAKAZCHIK = QStringLiteral("Заказчик %1").arg(i + 1);
        });
        addAll(FileId::GroupsWks, sections, [=](int s) {
            GRO().NUMSMET = estimate;
            GRO().NUMINSMETA = std::int16_t(s + 1);
            GRO().NAME = QStringLiteral("Раздел работ номер %1").arg(s + 1);
        });
        addAll(FileId::WrksInSmt, sections * linesEach, [=](int i) {
            NSB().CODER = estimate;
            NSB().GRINSMETA = std::uint8_t(i / linesEach + 1);
            NSB().NUMINGROUP = std::int16_t(i % linesEach + 1);
            NSB().NAME = QStringLiteral("Устройство конструкции номер %1 на высоте до 15 м").arg(i);
            NSB().EDIZM = QStringLiteral("м3");
            NSB().CHELCH.setScaled(1250 + i);
        });
    });
}

}  // namespace bench
