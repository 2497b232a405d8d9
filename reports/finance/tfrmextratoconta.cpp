/*
 * Shows the movements of one management account between two dates, with its balances and totals,
 * and prints them with a running balance. Another window hands over the account and period through
 * prepare, which fills the fields and runs the first search. Checking the bank box, choosing a
 * bank and printing go through that same search, which runs the line query and the figures query
 * with the same scope and values. The figures stay in m_figures, and the printout starts from the
 * opening balance held there.
 */
#include "reports/finance/tfrmextratoconta.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;
using accountstatement::Scope;

namespace {

// Sorted by name, so the bank preselected when the list is first filled is the first in
// alphabetical order.
constexpr auto kBancos = R"sql(select * from cadbanco order by banco)sql";

// Two decimals and at least one digit before them, so 1234.5 reads 1.234,50 and zero reads 0,00.
const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmExtratoConta::TfrmExtratoConta(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Extrado de Conta"_s);
    // The two statement queries get no SQL here because their text depends on the bank filter;
    // only the bank list has a fixed text.
    qryLivro = dataset(u"qryLivro"_s);
    qryLivro->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryFiguras = dataset(u"qryFiguras"_s);
    qryFiguras->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryBanco = dataset(u"qryBanco"_s, QString::fromUtf8(kBancos));
    qryBanco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last30Days);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"Conta Gerencial:"_s, Panel2));
    lblConta = label("lblConta");
    QFont bold = lblConta->font();
    bold.setBold(true);
    lblConta->setFont(bold);
    lblConta->setMinimumWidth(220);
    filters->addWidget(lblConta);
    filters->addSpacing(16);
    CheckBox2 = new QCheckBox(u"Filtrar por Banco/Caixa"_s, Panel2);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    filters->addWidget(CheckBox2);
    auto *combo = new RefreshingCombo(Panel2);
    // The banks are read again each time the list drops down, so a bank registered while the
    // window is open can be chosen.
    combo->beforePopup = [this] { loadBanks(); };
    DBLookupComboBox1 = combo;
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumWidth(200);
    DBLookupComboBox1->setEnabled(false);
    filters->addWidget(DBLookupComboBox1);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryLivro,
                      {gridColumn(u"data"_s, u"Data"_s, 85), gridColumn(u"codigo"_s, u"Código"_s, 65),
                       gridColumn(u"origem_destino"_s, u"Origem/Destino"_s, 220),
                       gridColumn(u"historico"_s, u"Histórico"_s, 260),
                       gridColumn(u"entrada"_s, u"Entradas"_s, 90, kMoney),
                       gridColumn(u"saida"_s, u"Saídas"_s, 90, kMoney)});
    lblSaldoAnterior = figure(u"Saldo Anterior:"_s, "lblSaldoAnterior");
    lblEntradas = figure(u"Total das Entradas:"_s, "lblEntradas");
    lblSaidas = figure(u"Total das Saídas:"_s, "lblSaidas");
    lblSaldoAtual = figure(u"Saldo Atual:"_s, "lblSaldoAtual");
    footerLayout()->addStretch(1);
    setClientSize(900, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // Both signals answer only to the user: clicked ignores setChecked, and activated ignores
    // changes made by code, so filling the bank list does not start a search by itself.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox2Click(); }); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Adds a caption and its value label to the footer and returns only the value label, which the
// search fills. The order of the calls is the order on screen from left to right.
QLabel *TfrmExtratoConta::figure(const QString &caption, const char *name)
{
    footerLayout()->addWidget(new QLabel(caption, Panel2));
    QLabel *l = boldLabel(Panel2, name, 80, true);
    footerLayout()->addWidget(l);
    footerLayout()->addSpacing(12);
    return l;
}

// The account and both dates must be in place before the search, which reads them back from
// m_codconta and the date fields. Until this runs m_codconta is a null variant, so the constructor
// starts no search.
void TfrmExtratoConta::prepare(const AccountOfStatement &account)
{
    m_codconta = account.codconta;
    lblConta->setText(account.descricao);
    dt1->setText(account.d1);
    dt2->setText(account.d2);
    btnPesquisarClick();
}

// codbanco becomes the data of each entry, which the search binds as the bank, and banco the text
// shown.
void TfrmExtratoConta::loadBanks()
{
    DBLookupComboBox1->fill(*qryBanco, u"codbanco"_s, u"banco"_s);
}

void TfrmExtratoConta::CheckBox2Click()
{
    DBLookupComboBox1->setEnabled(CheckBox2->isChecked());
    // The bank shown in the list is the one the filter takes: before the
    // list was ever dropped down, that is its first bank.
    if (CheckBox2->isChecked() && DBLookupComboBox1->count() == 0)
        loadBanks();
    // The search comes after the list is filled because it reads the current entry. Unchecking
    // keeps the chosen bank in the disabled list, but the search then ignores it.
    btnPesquisarClick();
}

void TfrmExtratoConta::btnPesquisarClick()
{
    QVariantMap values{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}, {u"conta"_s, m_codconta}};
    Scope scope = Scope::OneAccount;
    // With the box checked but no bank in the list, the index is -1 and the statement still covers
    // the whole account. The banco value is added only for the scope that filters by it.
    if (CheckBox2->isChecked() && DBLookupComboBox1->currentIndex() >= 0) {
        scope = Scope::OneAccountOneBank;
        values.insert(u"banco"_s, DBLookupComboBox1->currentData());
    }
    // Lines and figures take the same scope and values, so the totals in the footer belong to the
    // rows in the grid.
    reopen(qryLivro, accountstatement::linesSql(scope), values);
    reopen(qryFiguras, accountstatement::figuresSql(scope), values);
    m_figures = accountstatement::figuresOf(*qryFiguras);
    lblSaldoAnterior->setText(FormatFloat(kMoney, m_figures.anterior));
    lblEntradas->setText(FormatFloat(kMoney, m_figures.totalEntradas()));
    lblSaidas->setText(FormatFloat(kMoney, m_figures.totalSaidas()));
    lblSaldoAtual->setText(FormatFloat(kMoney, m_figures.saldoAtual()));
}

void TfrmExtratoConta::btnImprimirClick()
{
    // Searching again makes the lines and m_figures match the dates and bank now in the fields,
    // even if they changed since the last search.
    btnPesquisarClick();
    const QString title = u"Extrato de Conta"_s;
    const QString period = u"Período: "_s + dt1->typed() + u" a "_s + dt2->typed();
    const QString account = u"Conta: "_s + lblConta->text();
    PrintJob job(MatrixPrintProfile(title));
    constexpr int body = Style::Cpi17;
    job.onNewPage([&](int page) {
        job.centred(1, 48, title, Style::Expanded);
        job.centred(2, 48, period, Style::Cpi12);
        // Short of "Impresso por:" ending at 90 on the same line.
        job.field(3, 48, 42, account, Style::Cpi12 | Style::Bold, Align::Centre);
        job.right(1, 90, u"Página "_s + QString::number(page) + u" de &page&"_s, Style::Cpi20);
        job.right(2, 90,
                  u"Impresso em: "_s + DateToStr(job.now().date()) + u' ' +
                      job.now().time().toString(u"HH:mm:ss"_s),
                  Style::Cpi20);
        job.right(3, 90, u"Impresso por: "_s + CurrentLogin, Style::Cpi20);
        for (const auto &[column, caption] : {std::pair{1, u"Data"_s}, std::pair{10, u"Código"_s},
                                              std::pair{20, u"Origem/Destino"_s}, std::pair{40, u"Histórico"_s},
                                              std::pair{70, u"Entrada"_s}, std::pair{80, u"Saída"_s},
                                              std::pair{90, u"Saldo"_s}})
            job.text(4, column, caption, body);
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(6);
    // A balance from column 90 in ten condensed letters (eleven at 20 cpi);
    // one longer than they hold even without its dots ends at the page's
    // last column instead, in the eleven letters the exit figure's room
    // leaves it (thirteen at 20 cpi).
    const auto balanceAt = [&job](int line, Money value, int style, const QColor &ink) {
        // The integer division gives 11 letters. 12.345.678,90 has 11 without its dots and stays
        // at column 90; 123.456.789,00 has 12 and is aligned to the right edge instead.
        if (FormatFloat(kMoney, value).remove(u'.').size() <= 10 * 7 / 6)
            job.figure(line, 90, 10, kMoney, value, style, Align::Left, ink);
        else
            job.figure(line, 96, 11, kMoney, value, style, Align::Right, ink);
    };
    const int emphasis = Style::Cpi17 | Style::Bold;
    job.text(6, 40, u"Saldo Anterior"_s, emphasis, Qt::red);
    balanceAt(6, m_figures.anterior, emphasis, Qt::red);
    job.nextLine();

    // The printed totals come from the printed lines: a line that pays out
    // nothing counts what it brought in.
    Money balance = m_figures.anterior;
    Money printedIn, printedOut;
    const QueryRows rows(*qryLivro);
    for (int row = 0; row < rows.count(); ++row) {
        const int line = job.line();
        // Amounts become Money before they are added, so the running balance does not gather
        // floating-point error. A null amount counts as zero.
        const Money in = Money::fromDouble(rows.value(row, u"entrada"_s).toDouble());
        const Money out = Money::fromDouble(rows.value(row, u"saida"_s).toDouble());
        job.field(line, 1, 12, formatPrintValue(rows.value(row, u"data"_s)), body);
        job.field(line, 10, 13, rows.value(row, u"codigo"_s).toString(), body);
        job.field(line, 20, 20, rows.value(row, u"origem_destino"_s).toString(), body);
        job.field(line, 40, 35, rows.value(row, u"historico"_s).toString(), body);
        // Condensed letters (12/17 of a column): each figure up to the next
        // column, a blank between; the balance to the page's last column.
        job.figure(line, 70, 13, kMoney, in, body);
        job.figure(line, 80, 13, kMoney, out, body);
        // Each line moves the balance one way only. From 100,00, a line with 50,00 in gives 150,00
        // and the next with 30,00 out gives 120,00, leaving 50,00 in printedIn and 30,00 in
        // printedOut.
        if (out > Money()) {
            balance -= out;
            printedOut += out;
        } else {
            balance += in;
            printedIn += in;
        }
        balanceAt(line, balance, body, Qt::black);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    job.advance();
    // The closing balance is the one carried through the lines, so it equals the opening balance
    // plus the printed entries minus the printed exits.
    for (const auto &[caption, value] :
         {std::pair{u"Saldo Anterior :"_s, m_figures.anterior}, std::pair{u"Total Entradas :"_s, printedIn},
          std::pair{u"Total de Saídas:"_s, printedOut}, std::pair{u"Saldo Atual    :"_s, balance}}) {
        job.text(job.line(), 1, caption, body);
        job.figure(job.line(), 25, 20, kMoney, value, emphasis);
        job.nextLine();
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmExtratoConta)
