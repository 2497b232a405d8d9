/*
 * Works out the due dates of a bill's installments and inserts one contaspagar row for each date.
 * The two functions meet in InstallmentRun: the caller puts the dates from installmentDueDates()
 * into dueDates, and writeInstallments() runs the same insert once per date in a single
 * transaction.
 */
#include "finance/installments/installments.h"

#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"

namespace finance {

namespace {

// The entry date comes from the database's current_date, not from the workstation's clock.
constexpr auto kInstallment = R"(
insert into contaspagar
    (codfornec, codconta, historico, dtvencimento, valor, numnota, dtemissaonf, Duplicata, tipo,
     dtlancamento, Usuario, CodUsuario, CodFilial)
values
    (:codfornec, :codconta, :historico, :dtvencimento, :valor, :numnota, :dtemissaonf,
     :duplicata, :tipo, current_date, :usuario, :codusuario, :codfilial))";

} // namespace

QList<QDate> installmentDueDates(QDate first, int count, InstallmentStep step, int days)
{
    QList<QDate> dates;
    QDate due = first;
    for (int k = 1; k <= count; ++k) {
        // The first date goes in unchanged and the step applies from the second on: 10/03 with
        // three installments of 30 days gives 10/03, 09/04 and 09/05.
        if (k > 1)
            due = step == InstallmentStep::Days ? due.addDays(days) : platform::IncMonth(due);
        dates << due;
    }
    return dates;
}

void writeInstallments(const InstallmentRun &run, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        platform::Query insert(nullptr, connection);
        insert.setSql(QString::fromLatin1(kInstallment));
        // Bound once for the whole run, as these values are the same in each row; the loop below
        // changes just dtvencimento before each execution. With no due dates nothing is inserted.
        insert.bind(QStringLiteral("codfornec"), run.codfornec)
            .bind(QStringLiteral("codconta"), run.codconta)
            .bind(QStringLiteral("historico"), run.historico)
            .bind(QStringLiteral("valor"), run.valor.toDouble())
            .bind(QStringLiteral("numnota"), run.numnota)
            .bind(QStringLiteral("dtemissaonf"), run.dtemissaonf)
            .bind(QStringLiteral("duplicata"), run.duplicata)
            .bind(QStringLiteral("tipo"), run.tipo)
            .bind(QStringLiteral("usuario"), CurrentLogin)
            .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
            .bind(QStringLiteral("codfilial"), run.codfilial);
        for (const QDate &due : run.dueDates) {
            insert.bind(QStringLiteral("dtvencimento"), due);
            insert.ExecSQL();
        }
        transaction.commit();
    });
}

} // namespace finance
