/*
 * Shows a year's figures in a grid of twelve months and a total row, and prints the same figures.
 * The constructor builds the labels, places them, connects the buttons and runs a first search for
 * the server's current year. A search checks the typed year, has `darf::summarize` work out the
 * figures and hands them to `showYear`, which fills the labels and keeps a copy in `m_shown`.
 * Printing takes that copy and does not query again.
 */
#include "fiscal/exports/tfrmdarf.h"

#include "app/maskedtext.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "fiscal/exports/darfprint.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Design names of the figure labels, in column order: the month prefix and the total's name.
struct Names
{
    const char *prefix;
    const char *total;
};
// Indexed by `darf::Column`, so the entries must keep that enum's order; a swap would give the
// labels of one column the names of another.
constexpr Names kNames[darf::ColumnCount] = {
    {"lbl", "Label15"}, {"v", "Label18"},    {"con", "Label23"}, {"oe", "Label38"},
    {"os", "Label52"},  {"serv", "Label36"}, {"tot", "Label37"},
};

// The zeros in the picture keep a month without movement visible as a zero with two decimals, not
// as a blank.
QString shown(platform::Money value)
{
    return platform::FormatFloat(QStringLiteral("##,##0.00"), value);
}

} // namespace

TfrmDARF::TfrmDARF(QWidget *owner) : TfrmModelo(owner)
{
    // The labels must exist before `layOut` puts them in the grid, and the year must be in its box
    // before the search at the end reads it. That search also fills `m_shown`, so there is
    // something to print from the start.
    createControls();
    layOut();
    onClick(btnPesquisar, &TfrmDARF::btnPesquisarClick);
    onClick(SpeedButton1, &TfrmDARF::SpeedButton1Click);
    onClick(btnSair, &TfrmDARF::btnSairClick);
    FormCreate();
    edtAno->setText(QString::number(platform::ServerClock::today().year()));
    btnPesquisarClick();
}

void TfrmDARF::createControls()
{
    setObjectName(QStringLiteral("frmDARF"));
    setWindowTitle(QStringLiteral("DARF"));
    edtAno = new QLineEdit(Panel1);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    setDigitMask(edtAno, QStringLiteral("0000"));
    edtAno->setMaximumWidth(80);
    btnPesquisar = button("btnPesquisar", QStringLiteral("Pesquisar"));
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Imprimir"));
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    for (int c = 0; c < darf::ColumnCount; ++c) {
        for (int m = 1; m <= 12; ++m) {
            auto *figure = new QLabel(Panel2);
            // The month is padded to two digits: column 0 in March is "lbl03". Names count months
            // from 1, while the position in `m_months` counts from 0.
            figure->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kNames[c].prefix)).arg(m, 2, 10, QChar(u'0')));
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_months[c] << figure;
        }
        m_totals[c] = new QLabel(Panel2);
        m_totals[c]->setObjectName(QString::fromLatin1(kNames[c].total));
        m_totals[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = m_totals[c]->font();
        bold.setBold(true);
        m_totals[c]->setFont(bold);
    }
}

void TfrmDARF::layOut()
{
    setClientSize(860, 380);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    auto *yearCaption = new QLabel(QStringLiteral("Ano:"), Panel1);
    yearCaption->setBuddy(edtAno);
    header->addWidget(yearCaption);
    header->addWidget(edtAno);
    header->addWidget(btnPesquisar);
    header->addStretch();
    header->addWidget(SpeedButton1);
    header->addWidget(btnSair);

    // Row 0 has the headings, rows 1 to 12 the months and row 13 the totals. Column 0 holds the
    // month names, hence the `c + 1` for figures. Row 14 is empty and takes the spare height,
    // which keeps the lines together at the top.
    auto *grid = new QGridLayout(Panel2);
    grid->setHorizontalSpacing(18);
    QFont bold = font();
    bold.setBold(true);
    auto caption = [&](const QString &text, int row, int column, Qt::Alignment align) {
        auto *label = new QLabel(text, Panel2);
        label->setFont(bold);
        grid->addWidget(label, row, column, align);
    };
    caption(QStringLiteral("Mês"), 0, 0, Qt::AlignLeft);
    for (int c = 0; c < darf::ColumnCount; ++c)
        caption(darf::heading(darf::Column(c)), 0, c + 1, Qt::AlignRight);
    for (int m = 0; m < 12; ++m) {
        grid->addWidget(new QLabel(darf::monthName(m + 1), Panel2), m + 1, 0);
        for (int c = 0; c < darf::ColumnCount; ++c)
            grid->addWidget(m_months[c][m], m + 1, c + 1);
    }
    caption(QStringLiteral("Total.......:"), 13, 0, Qt::AlignLeft);
    for (int c = 0; c < darf::ColumnCount; ++c)
        grid->addWidget(m_totals[c], 13, c + 1);
    grid->setRowStretch(14, 1);
}

void TfrmDARF::showYear(const darf::Year &year)
{
    // Kept so that a print matches the screen even when another year has been typed since but not
    // searched.
    m_shown = year;
    for (int c = 0; c < darf::ColumnCount; ++c) {
        for (int m = 0; m < 12; ++m)
            m_months[c][m]->setText(shown(year.months[m][c]));
        m_totals[c]->setText(shown(year.totals[c]));
    }
}

void TfrmDARF::btnPesquisarClick()
{
    bool numeric = false;
    const int year = edtAno->text().trimmed().toInt(&numeric);
    // The length is tested beside the value because "24" is a number too, and the lower limit
    // turns away "0999", which has four digits but means 999. An empty box fails the conversion.
    if (!numeric || edtAno->text().trimmed().size() != 4 || year < 1900) {
        // The grid keeps the year it shows.
        platform::Warn(this, QStringLiteral("Digite o ano com quatro algarismos."), platform::titles::Atencao);
        edtAno->setFocus();
        return;
    }
    showYear(darf::summarize(year));
}

void TfrmDARF::SpeedButton1Click()
{
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    // Prints the year on display, not the one in `edtAno`; after a refused search that is still
    // the previous year.
    darf::printSummary(job, m_shown);
    job.close(this);
}

void TfrmDARF::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDARF)
