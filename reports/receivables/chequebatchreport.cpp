/*
 * Searches received cheques by batch date, state and optionally bank, lists them with their count
 * and sum, and prints them batch by batch. What differs between the custody and deposit reports
 * comes in through Kind, which supplies the statements, field names and captions. withBank and
 * values test the same filter, so the SQL text and its bound values agree. The list statement
 * serves both grid and printout through separate datasets, and printing repeats the search first
 * so that rows and totals follow the same header.
 */
#include "reports/receivables/chequebatchreport.h"

#include "platform/data/query.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

constexpr auto kBank = "select banco from bancos where codbanco = :codigo";

} // namespace

// The description is copied into m_kind, so the caller's Kind may go away afterwards. Its const
// char pointers are copied only as pointers: the SQL texts they lead to must live as long as the
// window.
ChequeBatchReport::ChequeBatchReport(const Kind &kind, QWidget *owner)
    : ReportWindow(owner), m_kind(kind)
{
    setWindowTitle(kind.caption);
    qryLista = dataset(QStringLiteral("qryLista"));
    // The cheques of deposit or custody batches, listed and printed without
    // their keys: nothing acts on them from here.
    qryLista->setShowsNoRows(QStringLiteral("os cheques dos lotes, sem a chave de cada um"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryImpressao = dataset(QStringLiteral("qryImpressao"));
    qryImpressao->setShowsNoRows(QStringLiteral("os cheques dos lotes, sem a chave de cada um"));

    std::tie(dt1, dt2) = addPeriod(QStringLiteral("dt1"), QStringLiteral("dt2"), PeriodDefault::Last30Days,
                                   QStringLiteral("Data pesquisada:"));
    receivables::keepDatesWhole({dt1, dt2});
    banco = addFilter(QStringLiteral("CheckBox1"), QStringLiteral("Filtrar por Banco"),
                      QStringLiteral("edtCodBanco"), QString::fromLatin1(kBank), QStringLiteral("banco"));
    banco.name->setMinimumWidth(180);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    const QString day = QStringLiteral("dd/MM/yyyy");
    // The columns with literal names must come back from the list statement of either kind; the
    // batch date and bank are the two whose field names the kind chooses.
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(kind.dateField, kind.dateCaption, 80),
                       gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("numbanco"), QStringLiteral("Bco. Cheque"), 88),
                       gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, receivables::MoneyMask),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
                       gridColumn(QStringLiteral("cpfcnpj"), QStringLiteral("CPF/CNPJ"), 120),
                       gridColumn(kind.bankField, kind.bankCaption, 85),
                       gridColumn(QStringLiteral("Agencia"), QStringLiteral("Agencia"), 60),
                       gridColumn(QStringLiteral("ContaCorrente"), QStringLiteral("Conta Corrente"), 105),
                       gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuário"), 90)});
    // Both labels read qryTotal, so the totals statement has to return its columns as qtde and
    // total. btnImprimirClick reads the same two names.
    lblQtde = addTotal(QStringLiteral("Quantidade Cheques:"), QStringLiteral("lblQtde"), qryTotal,
                       QStringLiteral("qtde"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal, QStringLiteral("total"),
                        receivables::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(1100, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    wireFilter(banco, [this] { btnPesquisarClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// Puts the bank condition in place of %1 while the filter is on, and nothing there while it is
// off. The condition is read as Latin-1 and the statement as UTF-8, so the condition should stay
// plain ASCII.
QString ChequeBatchReport::withBank(const char *sql) const
{
    return QString::fromUtf8(sql).arg(banco.active() ? QString::fromLatin1(m_kind.bankCondition) : QString());
}

// estado, d1 and d2 are bound on every search. banco joins them on the same test that lets
// withBank add its condition, so the two tests have to change together.
QVariantMap ChequeBatchReport::values() const
{
    QVariantMap values{{QStringLiteral("estado"), m_kind.state},
                       {QStringLiteral("d1"), dt1->date()},
                       {QStringLiteral("d2"), dt2->date()}};
    if (banco.active())
        values.insert(QStringLiteral("banco"), banco.code->text());
    return values;
}

void ChequeBatchReport::btnPesquisarClick()
{
    // The header is read once, before either dataset is reopened, so list and totals get identical
    // values.
    const QVariantMap binds = values();
    reopen(qryLista, withBank(m_kind.list), binds);
    reopen(qryTotal, withBank(m_kind.totals), binds);
}

void ChequeBatchReport::btnImprimirClick()
{
    // SeparatorLine is shared state rather than a member, and the setting remains after this
    // printout. Other listings, such as printReceivablesBySalesperson, take their rule from it.
    SeparatorLine = receivables::Rule96;
    // Refreshes qryTotal, from which the closing count and sum are taken below; without it they
    // could belong to an earlier search than the rows.
    btnPesquisarClick();
    // The printout reads the cheques in batch order, whatever order the grid
    // was sorted in.
    reopen(qryImpressao, withBank(m_kind.list), values());
    // The list statement must return a lote column, with the cheques of a batch next to each
    // other, because the printout groups neighbouring rows. An empty bankName makes it leave out
    // the bank line.
    receivables::BatchListing listing{
        .title = m_kind.printTitle,
        .period = QStringLiteral("Período: ") + dt1->typed() + QStringLiteral(" a ") + dt2->typed(),
        .bankName = banco.active() ? banco.name->text() : QString(),
        .codeCaption = m_kind.codeLine,
        .dateCaption = m_kind.dateLine,
        .batchField = QStringLiteral("lote"),
        .dateField = m_kind.dateField,
    };
    PrintJob job(MatrixPrintProfile(m_kind.printTitle));
    receivables::printChequeBatches(job, listing, QueryRows(*qryImpressao),
                                    int(qryTotal->FieldByName(QStringLiteral("qtde")).AsInteger()),
                                    qryTotal->FieldByName(QStringLiteral("total")).AsMoney());
    job.close(this);
}
