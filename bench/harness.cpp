/*
 * Runs window code with nobody at the screen, and times it or tells how it ended. BenchDialogs
 * answers a box or turns it into a thrown DatabaseError; clerkAction catches that and reduces it
 * to one line of text, while measureSearch lets it through to its caller. measureSearch records a
 * search's statements through the connection's onStatement hook, then times the search against a
 * RawReplay of that list. Times are whole microseconds from timed() and become milliseconds only
 * after the median is taken.
 */
#include "bench/harness.h"

#include "bench/benchsupport.h"
#include "bench/rawreplay.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>

namespace bench {

void setYear(platform::DateEdit *first, platform::DateEdit *second, const QDate &lastDay)
{
    // With 31 December 2026 as the last day the period starts on 1 January 2026: the year comes
    // off first, then a day is added, so the same date a year earlier stays out.
    first->setDate(lastDay.addYears(-1).addDays(1));
    second->setDate(lastDay);
}

platform::Button BenchDialogs::messageBox(QWidget *, const platform::MessageBoxRequest &request)
{
    if (m_mode == AnswerAsAClerk) {
        if (request.icon == platform::Icon::Question &&
            request.buttons.testFlag(platform::Button::Yes))
            return platform::Button::Yes;
        if (request.icon == platform::Icon::Information)
            return platform::Button::Ok;
    }
    throw platform::DatabaseError(QStringLiteral("caixa de mensagem: ") + request.text);
}

QString BenchDialogs::inputBox(QWidget *, const QString &, const QString &prompt, const QString &,
                               bool)
{
    throw platform::DatabaseError(QStringLiteral("pergunta: ") + prompt);
}

int BenchDialogs::execModal(QDialog *window)
{
    if (m_mode == AnswerAsAClerk &&
        QByteArray(window->metaObject()->className()).contains("PrintPreview"))
        return QDialog::Rejected;
    throw platform::DatabaseError(QStringLiteral("janela: ") + window->windowTitle());
}

qint64 timed(const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.nsecsElapsed() / 1000;
}

double medianMilliseconds(int rounds, const std::function<void()> &action)
{
    QList<qint64> micros;
    for (int round = 0; round < rounds; ++round)
        micros << timed(action);
    return median(micros) / 1000.0;
}

void settle()
{
    // The dispatcher is called directly because its processEvents tells whether it handled
    // anything, which ends the loop early. The cap of 100 passes keeps a window that goes on
    // posting events from holding the run forever.
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

namespace {

QString kindOf(const QString &message)
{
    if (message.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive))
        return QStringLiteral("deadlock");
    if (message.contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive))
        return QStringLiteral("espera_de_trava");
    return QStringLiteral("erro");
}

} // namespace

QString clerkAction(platform::Connection &connection, const std::function<void()> &work)
{
    QString outcome = QStringLiteral("ok");
    try {
        work();
        // Inside the try, so an error raised while the windows settle counts as this action's
        // outcome.
        settle();
    } catch (const platform::DatabaseError &e) {
        // The server's own words beside what the clerk was shown.
        const QString said = e.serverText() == e.message() ? e.message()
                                                            : e.message() + QStringLiteral(" {") + e.serverText() + u'}';
        // The statement is cut to 120 characters and the text after the kind to 300; tabs and line
        // breaks become spaces, so an outcome stays one field on one line.
        outcome = kindOf(e.serverText()) + u' ' +
                  QString(said + QStringLiteral(" [") + e.statement().simplified().left(120) + u']')
                      .replace(u'\t', u' ')
                      .replace(u'\n', u' ')
                      .left(300);
    } catch (const std::exception &e) {
        // Anything else the screen let through is an error the clerk sees
        // in a box; the workstation goes on with its next action.
        outcome = QStringLiteral("erro ") + QString::fromUtf8(e.what()).simplified().left(300);
    }
    // The clerk reads what came and goes on: the program waits for him, as
    // its event loop would.
    connection.waitsForUser();
    return outcome;
}

void measureSearch(platform::Connection &connection, QTextStream &out, const QString &name,
                   const std::function<void()> &search, const std::function<int()> &rows)
{
    constexpr int kRounds = 5;
    const QString only = qEnvironmentVariable("TARVELO_BENCH_ONLY");
    if (!only.isEmpty() && !name.contains(only))
        return;
    QList<Statement> statements;
    connection.onStatement = [&](const QString &sql, const QVariantList &values) {
        statements.append({sql, values});
    };
    search();
    // Unhooked before the timing, or each timed search would append its statements again and the
    // replay would grow from round to round.
    connection.onStatement = nullptr;
    RawReplay raw(connection);
    QList<qint64> screen, direct;
    for (int round = 0; round < kRounds; ++round) {
        // Rounds 0, 2 and 4 run the screen first, 1 and 3 the replay, so neither side gains every
        // time from what the other has just left in the server's caches.
        if (round % 2 == 0) {
            screen << timed(search);
            direct << timed([&] { raw.send(statements); });
        } else {
            direct << timed([&] { raw.send(statements); });
            screen << timed(search);
        }
    }
    out << name;
    if (rows)
        out << " (" << rows() << " linhas)";
    out << ": mediana " << median(screen) / 1000.0 << " ms; comandos diretos (" << statements.size()
        << "): mediana " << median(direct) / 1000.0 << " ms\n";
    out.flush();
}

int shownRows(const platform::Query *query)
{
    return query->Active() ? query->readRowCount() : 0;
}

} // namespace bench
