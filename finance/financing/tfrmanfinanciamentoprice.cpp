/*
 * Works out a fixed-instalment financing from three typed figures and prints the outcome as a
 * sheet with lines to sign. The constructor creates the controls, lays them out and connects the
 * buttons in that order, since the last two steps use pointers that are null until the first has
 * run. Calcular reads the fields, lets the finance code refuse them, and otherwise keeps the
 * amount and the result and fills the labels. Imprimir goes through that same calculation first,
 * so the sheet is built from the figures just kept and the texts then on the screen.
 */
#include "finance/financing/tfrmanfinanciamentoprice.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/print/bands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

// The sheet prints its three results with this mask; on the screen only the instalment uses it,
// and the interest and final amount take kTotalMask.
const QString kInstalmentMask = QStringLiteral("##,##0.00");
const QString kTotalMask = QStringLiteral("###,##0.00");

// The minimum width is measured in the label's own font over an amount with nine whole digits,
// plus 12 pixels, so an empty label already takes the room its figure will need.
QLabel *amountLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    return l;
}

// The sheet: what was typed, the figures as the screen shows them and the
// lines to sign.
void printSheet(const QString &amount, const QString &rate, const QString &instalments,
                const finance::PriceFinancing &f, const QString &coefficient, QWidget *owner)
{
    PrintJob job(PrintProfile{.title = QStringLiteral("Orçamento"), .columns = 60});
    job.open();
    const auto line = [](int at, const QString &text, int style = Style::Default) {
        return Cell{.line = at, .column = 1, .style = style, .text = text};
    };
    // A figure to the page's edge: ten millions and more take more than the mask.
    const auto figure = [](int at, Money value) {
        // A caption on the same line has its colon at column 16, so a figure from column 20 leaves
        // it readable; a longer caption would run into it. The value is captured by copy because
        // the parameter ends with this call, while the cell is read later, when it is printed.
        return Cell{.line = at,
                    .column = 20,
                    .style = Style::Bold,
                    .value = [value](const PrintContext &) { return QVariant::fromValue(value); },
                    .mask = kInstalmentMask,
                    .room = 40};
    };
    // What was typed and the coefficient are figures too, after their
    // captions, kept to the page's 60 columns.
    const auto typed = [](int at, const QString &caption, const QString &shown) {
        return Cell{.line = at,
                    .column = 1,
                    .text = caption,
                    .value = [shown](const PrintContext &) { return QVariant(shown); },
                    .room = 60,
                    .figure = true};
    };
    printCells(job,
               {line(1, QStringLiteral("                    CÁLCULO DE PRESTAÇÕES"), Style::Bold),
                line(3, QStringLiteral("  Dados para Cálculo")),
                typed(4, QStringLiteral("  Valor Original:     "), amount),
                line(6, QStringLiteral("  Taxa:               ") + rate + QStringLiteral(" %")),
                line(7, QStringLiteral("  Qtde de Prestações: ") + instalments),
                line(9, QStringLiteral("  Resultados")),
                line(11, QStringLiteral("  Prestação    :      ")),
                figure(11, f.instalment),
                line(12, QStringLiteral("  Juros a Pagar:      ")),
                figure(12, f.interest),
                line(13, QStringLiteral("  Valor Final  :      ")),
                figure(13, f.finalAmount),
                typed(14, QStringLiteral("  Coeficiente  :      "), coefficient),
                line(18, QStringLiteral("  Departamento    :   __________________________________")),
                line(20, QStringLiteral("  Ass. Funcionário:   __________________________________")),
                line(22, QStringLiteral("  Ass. Gerente    :   __________________________________"))},
               {});
    job.close(owner);
}

} // namespace

TfrmAnFinanciamentoPRICE::TfrmAnFinanciamentoPRICE(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAnFinanciamentoPRICE"));
    setWindowTitle(QStringLiteral("Análise de Financiamento PRICE"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmAnFinanciamentoPRICE::createControls()
{
    btnCalcular = HeaderButton("btnCalcular", QStringLiteral("Calcular"));
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    const auto edit = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, Panel2);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // The starting texts give Calcular something to read at once: an amount of 0, a rate of 1 %
    // and one instalment.
    ValorP = edit("ValorP", QStringLiteral("0,00"));
    TaxaP = edit("TaxaP", QStringLiteral("1,00"));
    Prestacao = edit("Prestacao", QStringLiteral("1"));
    // The amount to the cent, the monthly rate to four places. The term may
    // be a fraction of instalments: the formula is defined for any positive
    // term, and a simulation of a term between two whole ones is asked for.
    decimalField(ValorP, platform::TypedNumber::amount());
    decimalField(TaxaP, platform::TypedNumber::amount(4));
    decimalField(Prestacao, platform::TypedNumber::quantity(3));
    LPrestacaoC = amountLabel(Panel2, "LPrestacaoC");
    LJurosC = amountLabel(Panel2, "LJurosC");
    LValorC = amountLabel(Panel2, "LValorC");
    LCoeficiente = label("LCoeficiente");
}

void TfrmAnFinanciamentoPRICE::layOut()
{
    setClientSize(420, 300);
    LayOutHeaderButtons({btnCalcular, btnImprimir, btnSair});
    using namespace layout;
    VBox{Group{QStringLiteral("Valores para Cálculo"),
               Form{{u"Valor Financiado:", ValorP},
                    {u"Taxa Mensal:", HBox{TaxaP, u"( % )"}},
                    {u"Qt. Prestações", Prestacao}},
               "GroupBox1"},
         Group{QStringLiteral("Resultados"),
               Group{QStringLiteral("Prestações com Juros Composto"),
                     Form{{u"Prestação:", LPrestacaoC},
                          {u"Juros a Pagar:", LJurosC},
                          {u"Valor Final:", LValorC},
                          {u"Coeficiente:", LCoeficiente}},
                     "GroupBox3"},
               "GroupBox2"},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmAnFinanciamentoPRICE::connectHandlers()
{
    onClick(btnCalcular, [this] { btnCalcularClick(); });
    onClick(btnImprimir, &TfrmAnFinanciamentoPRICE::btnImprimirClick);
    onClick(btnSair, &TfrmAnFinanciamentoPRICE::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

bool TfrmAnFinanciamentoPRICE::btnCalcularClick()
{
    const Money amount = typedMoney(ValorP);
    const double rate = typedFigure(TaxaP);
    const double instalments = typedFigure(Prestacao);
    // The check takes only the rate and the term; the amount plays no part in it. A refusal leaves
    // the labels, m_amount and m_result as they were, so the screen may go on showing an earlier
    // calculation.
    const QString refusal = finance::priceFinancingRefusal(rate, instalments);
    if (!refusal.isEmpty()) {
        platform::Warn(this, refusal, platform::titles::Atencao);
        return false;
    }
    const finance::PriceFinancing f = finance::priceFinancing(amount, rate, instalments);
    // Kept only after priceFinancing() has returned: an exception there leaves the earlier amount
    // and result still belonging together.
    m_amount = amount;
    m_result = f;
    LPrestacaoC->setText(FormatFloat(kInstalmentMask, f.instalment));
    LJurosC->setText(FormatFloat(kTotalMask, f.interest));
    LValorC->setText(FormatFloat(kTotalMask, f.finalAmount));
    // Shown without a mask; the sheet prints this label's text, so paper and screen carry the same
    // digits.
    LCoeficiente->setText(FloatToStr(f.coefficient));
    return true;
}

void TfrmAnFinanciamentoPRICE::btnImprimirClick()
{
    // Calculating again at each print keeps a rate edited since the last Calcular from being
    // printed beside results it did not give. It also ensures m_result holds a value when it is
    // dereferenced below.
    if (!btnCalcularClick())
        return;
    printSheet(FormatFloat(QStringLiteral("R$ ###,##0.00"), m_amount), TaxaP->text(),
               Prestacao->text(), *m_result, LCoeficiente->text(), this);
}

void TfrmAnFinanciamentoPRICE::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmAnFinanciamentoPRICE)
