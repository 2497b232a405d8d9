#pragma once

#include "tests/support/droppedbefore.h"
#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/query.h"

#include <QTest>

#include <functional>

namespace tests {

// What a new header whose commit's answer was lost has gained by the time
// the server answers again, as another window of its user may have given it.
enum class HeaderGains { Nothing, Customer, Line };

// The order, quote or service order screens' "Novo" with its commit kept by
// the server and the answer lost with the server out of reach: the clerk is
// told it may have been saved, the screen holds no document and offers
// `idle`, and the header is in the table, empty. Once the server is back the
// next "Novo" takes that header away, only while it has gained nothing (no
// customer, no line), and opens a new document as any.
// `current` gives the screen's document, `offered` its enabled buttons.
template <class Window>
void lostNewHeaderIsDropped(HeaderGains gains, const std::function<qint64(Window &)> &current,
                            const std::function<QStringList(Window &)> &offered, const QStringList &idle)
{
    // Read on a connection of its own: the screen's is the one dropped.
    platform::Connection reader(QStringLiteral("Leitor"));
    TestDatabase::pointAt(reader);
    const auto number = [&](const QString &sql, const QVariantList &values = {}) {
        platform::StatementResult r = reader.execute(sql, values);
        return r.next() ? r.value(0).toLongLong() : -1;
    };
    const QString headers = QStringLiteral("select count(*) from pedido");
    // The screen's statements dropped one after the other until the one
    // dropped is the new header's commit.
    for (int at = 1;; ++at) {
        TestDatabase::connection().ensureOpen();
        exec(QStringLiteral("delete from pedido"));
        exec(QStringLiteral("delete from pedidoitens"));
        Window w;
        DroppedBefore drop(at, true, true);
        dialogs().setLenient(true);
        w.sbNovo->click();
        dialogs().setLenient(false);
        const QStringList shown = dialogs().takeTexts();
        drop.stop();
        QVERIFY2(!drop.statement().isEmpty(), "the new header's commit was never reached");
        if (drop.statement() != u"commit")
            continue;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("pode ter sido gravada ou não")), qPrintable(shown.first()));
        QCOMPARE(offered(w), idle);
        QCOMPARE(number(headers), 1);
        const qint64 lost = number(QStringLiteral("select max(numped) from pedido"));
        if (gains == HeaderGains::Customer)
            reader.execute(QStringLiteral("update pedido set codcli = 10 where numped = ?"), {lost});
        if (gains == HeaderGains::Line)
            reader.execute(QStringLiteral("insert into pedidoitens (numped, codprod, qt) values (?, 1, 1)"), {lost});
        const bool touched = gains != HeaderGains::Nothing;
        drop.back();

        w.sbNovo->click();
        QCOMPARE(dialogs().takeTexts(), QStringList());
        QVERIFY(current(w) > lost);
        QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
        QCOMPARE(number(QStringLiteral("select count(*) from pedido where numped = ?"), {lost}), touched ? 1 : 0);
        QCOMPARE(number(headers), touched ? 2 : 1);
        return;
    }
}

// "Novo", then the window closed with the new document in hand and nothing
// typed (the program closing it, or its own "Sair"): its header, empty,
// would stay for good. The next "Novo", in a window opened afresh, takes it
// away and opens its own. `current` gives the screen's document.
template <class Window>
void closedNewHeaderIsDropped(const std::function<qint64(Window &)> &current)
{
    exec(QStringLiteral("delete from pedido"));
    exec(QStringLiteral("delete from pedidoitens"));
    const QString held = QStringLiteral("select count(*) from pedido where numped = ?");
    qint64 left = 0;
    {
        Window w;
        w.sbNovo->click();
        left = current(w);
        w.close();
    }
    QVERIFY(left > 0);
    QCOMPARE(scalar(held, {left}).toInt(), 1);
    Window w;
    w.sbNovo->click();
    QCOMPARE(dialogs().takeTexts(), QStringList());
    QVERIFY(current(w) > left);
    QCOMPARE(scalar(held, {left}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
}

} // namespace tests
