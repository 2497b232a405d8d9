/*
 * Sums the payables due in a period by management account into a grid and prints each account with
 * its payments. The choices on the screen pass through conditions, which gives the list and the
 * printout the same SQL fragments and bound values. A search fills qryLista and derives the footer
 * from its rows; the printout searches again, reads the payments behind the list and matches the
 * two by codconta. Searches start from the buttons, the radio group, the account box and the
 * combo, whose closing and picking are arranged to give one search between them.
 */
#include "reports/finance/tfrmanalisedespesas.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The payment state plays no part here, so an account offered by the combo can still give an empty
// list under Abertas or Quitadas.
constexpr auto kContas = R"sql(
select cg.* from cadcontagerencial cg
where cg.codconta in (select p.codconta from contaspagar p where p.dtvencimento between :d1 and :d2)
order by cg.descricao
)sql";

// %1: the payment state; %2: the account.
constexpr auto kLista = R"sql(
select cg.codconta, cg.descricao, ifnull(sum(p.valor), 0) Valor, ifnull(sum(p.vlpago), 0) ValorPago,
       count(*) qtde
from contaspagar p force index (ix_contaspagar_vencimento_conta)
join cadcontagerencial cg on cg.codconta = p.codconta
where p.dtvencimento between :d1 and :d2 %1 %2
group by cg.codconta
order by cg.descricao
)sql";

// The payments behind every account listed, once each: to the supplier, else
// to the employee. %1, %2 as above.
constexpr auto kPagamentos = R"sql(
select p.codconta, p.coddebito lancamento, ifnull(p.vlpago, 0) Valor,
       case when f.codfornec is not null then f.fantasia else fu.nome end Fantasia,
       p.dtpagamento Pagamento, p.dtvencimento Vencimento, p.historico
from contaspagar p
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
where p.dtvencimento between :d1 and :d2 %1 %2
  and (f.codfornec is not null or fu.codfunc is not null)
order by p.codconta, p.dtvencimento, p.coddebito
)sql";

// The payment states of "Filtro:", in its order.
const QStringList kEstados = {u" and p.dtpagamento is null "_s, u" and p.dtpagamento is not null "_s, u"  "_s};

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmAnaliseDespesas::TfrmAnaliseDespesas(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Despesas"_s);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    // Holds the footer's figures, which btnPesquisaClick works out from the rows of qryLista, and
    // runs no SQL of its own.
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryContas = dataset(u"qryContas"_s);
    qryContas->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"),
                            QStringLiteral("cg"));
    qryPagamento = dataset(u"qryPagamento"_s);
    qryPagamento->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                               QStringLiteral("p"));
    std::tie(edtPeriodo1, edtPeriodo2) =
        addPeriod(u"edtPeriodo1"_s, u"edtPeriodo2"_s, PeriodDefault::Last30Days, u"Período de Vencimento:"_s);
    btnPesquisa = addButton(u"btnPesquisa"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    RadioGroup1 = new RadioGroup("RadioGroup1", u"Filtro:"_s, {u"Abertas"_s, u"Quitadas"_s, u"Todas"_s}, 3, Panel2);
    filters->addWidget(RadioGroup1);
    CheckBox1 = new QCheckBox(u"Filtrar por Contas"_s, Panel2);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    filters->addWidget(CheckBox1);
    filters->addWidget(new QLabel(u"Selecione a Conta Desejada:"_s, Panel2));
    auto *combo = new RefreshingCombo(Panel2);
    // The period may have been edited since the last fill, so the accounts are read again for the
    // dates now on the screen before the list drops down.
    combo->beforePopup = [this] { loadAccounts(); };
    DBLookupComboBox1 = combo;
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumWidth(220);
    DBLookupComboBox1->setEnabled(false);
    filters->addWidget(DBLookupComboBox1);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"codconta"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 320),
                       gridColumn(u"ValorPago"_s, u"Valor Pago"_s, 110, kMoney)});
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblValor = addTotal(u"Valor:"_s, u"lblValor"_s, qryTotal, u"ValorPago"_s, kMoney);
    lblValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerLayout()->addStretch(1);
    setClientSize(760, 520);

    onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    connect(RadioGroup1, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisaClick(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    // Closing the list runs the search, an item picked or not: the list is
    // read again as it opens, and the grid follows the account it shows. The
    // search waits for a pick the closing brings (the item is chosen after
    // the list is hidden), which then runs no search of its own; a key that
    // changes the account with the list closed runs one.
    combo->closed = [this] {
        // Raised at once and lowered in the deferred call, the flag covers the activated signal
        // that comes between the two. With this as its context, the timer's call is dropped if the
        // window is destroyed first.
        m_searchAfterClose = true;
        QTimer::singleShot(0, this, [this] {
            // Lowered before the search, so that it is down however the search ends and later
            // picks by key still run theirs.
            m_searchAfterClose = false;
            guarded([this] { btnPesquisaClick(); });
        });
    };
    // activated comes from the user's picks and not from setCurrentIndex, so an index that code
    // sets runs no search from here.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        if (!m_searchAfterClose)
            guarded([this] { btnPesquisaClick(); });
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The accounts of the default period, the first of them chosen; paid
    // payables shown first.
    loadAccounts();
    // Item 1 is Quitadas, the second entry of kEstados; it is set before the opening search so
    // that the search already uses it.
    RadioGroup1->setItemIndex(1);
    openWithSearch(btnPesquisa);
}

// Reads the screen afresh at each call and keeps nothing. With Quitadas chosen, the box checked
// and account 12 in the combo, filtro asks for a payment date that is not null, conta compares
// p.codconta with :conta, and values holds d1, d2 and conta = 12.
TfrmAnaliseDespesas::Conditions TfrmAnaliseDespesas::conditions() const
{
    Conditions c;
    const int state = RadioGroup1->itemIndex();
    // With no item chosen the list behaves as Todas, the last entry, whose blanks add no
    // condition.
    c.filtro = state >= 0 ? kEstados.at(state) : kEstados.last();
    c.values = {{u"d1"_s, edtPeriodo1->date()}, {u"d2"_s, edtPeriodo2->date()}};
    // A chosen account is bound, never written into the text.
    if (CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0) {
        c.conta = u" and p.codconta = :conta"_s;
        c.values.insert(u"conta"_s, DBLookupComboBox1->currentData());
    } else {
        // The value of :conta is bound just when the text names it; here both are left out
        // together.
        c.conta = u" "_s;
    }
    return c;
}

void TfrmAnaliseDespesas::loadAccounts()
{
    const QDate d1 = edtPeriodo1->date();
    const QDate d2 = edtPeriodo2->date();
    qryContas->setSql(QString::fromUtf8(kContas));
    qryContas->bind(u"d1"_s, d1);
    qryContas->bind(u"d2"_s, d2);
    // codconta is the value conditions later binds as :conta, and descricao the text the printout
    // shows after "Conta:".
    DBLookupComboBox1->fill(*qryContas, u"codconta"_s, u"descricao"_s);
}

// Clearing the box goes back to all the accounts even though the combo keeps its item, because
// conditions looks at the box first.
void TfrmAnaliseDespesas::CheckBox1Click()
{
    DBLookupComboBox1->setEnabled(CheckBox1->isChecked());
    btnPesquisaClick();
}

void TfrmAnaliseDespesas::btnPesquisaClick()
{
    const Conditions c = conditions();
    reopen(qryLista, QString::fromUtf8(kLista).arg(c.filtro, c.conta), c.values);
    // Summed from the grid's own rows instead of a second read, so the footer agrees with what is
    // listed. The quantity counts payables and not accounts: two accounts with 3 and 5 payables
    // give 8.
    openFigures(qryTotal, {{u"qtde"_s, qint64(columnSum(*qryLista, u"qtde"_s))},
                           {u"Valor"_s, columnSum(*qryLista, u"Valor"_s)},
                           {u"ValorPago"_s, columnSum(*qryLista, u"ValorPago"_s)}});
}

void TfrmAnaliseDespesas::btnImprimirClick()
{
    // Searching first brings qryLista up to the choices on the screen. Without it the account sums
    // could belong to an earlier period or filter than the payments read next.
    btnPesquisaClick();
    const Conditions c = conditions();
    reopen(qryPagamento, QString::fromUtf8(kPagamentos).arg(c.filtro, c.conta), c.values);
    // Each account's payments, by account code, in one read.
    QHash<qint64, QList<int>> payments;
    const QueryRows paid(*qryPagamento);
    // The hash keeps row numbers into paid, not copies of the rows, so qryPagamento must not be
    // reopened before the printing ends. Appending in the order read leaves each account's
    // payments by due date, then by code, as the statement sorts them.
    for (int row = 0; row < paid.count(); ++row)
        payments[paid.value(row, u"codconta"_s).toLongLong()].append(row);

    SeparatorLine = QString(96, u'-');
    const QString title = u"Análise de Despesas"_s;
    const QString period = u"Vencimento: "_s + edtPeriodo1->typed() + u" a "_s + edtPeriodo2->typed();
    const QString filter = u"Filtro: "_s + RadioGroup1->itemText();
    const QString account = CheckBox1->isChecked() && DBLookupComboBox1->currentIndex() >= 0
                                ? u"Conta: "_s + DBLookupComboBox1->currentText()
                                : QString();
    PrintJob job(MatrixPrintProfile(title));
    job.setBody(5, 63);
    // The handler reads title, period, filter and account by reference each time a page starts, so
    // they are declared before the job and outlive it.
    job.onNewPage([&](int page) {
        job.centred(1, 48, title, Style::Expanded);
        job.centred(2, 48, period, Style::Cpi12);
        job.centred(3, 48, filter, Style::Cpi12);
        if (!account.isEmpty())
            job.centred(4, 48, account, Style::Cpi12 | Style::Bold);
        job.right(1, 99, u"Página: "_s + QString::number(page) + u" de &page&"_s, Style::Cpi20);
        job.right(2, 96,
                  u"Impresso em: "_s + DateToStr(job.now().date()) + u' ' +
                      job.now().time().toString(u"HH:mm:ss"_s),
                  Style::Cpi20);
        job.right(3, 96, u"Impresso por: "_s + CurrentLogin, Style::Cpi20);
    });
    constexpr int body = Style::Cpi17;
    constexpr int headings = Style::Cpi17 | Style::Bold;
    const auto columnHeadings = [&](int line) {
        job.text(line, 1, u"Vencimento"_s, headings);
        job.text(line, 10, u"Pagamento"_s, headings);
        job.text(line, 20, u"Destino"_s, headings);
        job.text(line, 45, u"Histórico"_s, headings);
        job.right(line, 90, u"Valor"_s, headings);
    };
    job.open();
    job.setLine(5);
    // The accounts are printed from the grid's query, in its order by description, while the
    // payments are sorted by account code; the hash bridges the two orders.
    const QueryRows accounts(*qryLista);
    for (int a = 0; a < accounts.count(); ++a) {
        // Expanded, the account's name keeps to the page's 40 letters.
        job.field(job.line(), 1, 40, accounts.value(a, u"descricao"_s).toString(), Style::Expanded);
        job.advance();
        columnHeadings(job.line());
        job.advance();
        job.text(job.line(), 1, SeparatorLine);
        job.advance();
        // An account missing from the hash yields an empty list, so its headings are followed
        // straight by the closing line and the total.
        for (const int row : payments.value(accounts.value(a, u"codconta"_s).toLongLong())) {
            const int line = job.line();
            job.text(line, 1, formatPrintValue(paid.value(row, u"Vencimento"_s)), body);
            job.text(line, 10, formatPrintValue(paid.value(row, u"Pagamento"_s)), body);
            job.field(line, 20, 25, paid.value(row, u"Fantasia"_s).toString(), body);
            // The history stops short of the value (64 letters at 17 cpi).
            job.field(line, 45, 64, paid.value(row, u"historico"_s).toString(), body);
            // The value keeps to the 10 letters up to the page's edge.
            job.figure(line, 90, 10, kMoney, paid.value(row, u"Valor"_s).toDouble(), body);
            // A page the payments go on to repeats their headings.
            if (job.advance()) {
                columnHeadings(5);
                job.text(6, 1, SeparatorLine);
                job.setLine(7);
            }
        }
        job.text(job.line(), 1, SeparatorLine);
        job.advance();
        job.text(job.line(), 70, u"Total:"_s, headings);
        // The total is the ValorPago the server summed for the grid, not an addition of the lines
        // above, so paper and screen show the same figure.
        job.figure(job.line(), 90, 10, kMoney, accounts.value(a, u"ValorPago"_s).toDouble(), headings);
        // Advancing three lines leaves two blank ones before the next account's name.
        job.advance(3);
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseDespesas)
