#pragma once

#include "app/tfrmmodelo.h"
#include "fiscal/exports/darfsummary.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// The year's invoice totals by month that the federal tax payment is worked
// out from, on screen and on the dot-matrix printer.
class TfrmDARF : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDARF(QWidget *owner = nullptr);

    QLineEdit *edtAno = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Imprimir"
    QPushButton *btnSair = nullptr;

    // The figure labels by column (darf::Column) and month (0 .. 11); the
    // column's total label is `totalLabel`.
    QLabel *monthLabel(darf::Column column, int month) const { return m_months[column][month]; }
    QLabel *totalLabel(darf::Column column) const { return m_totals[column]; }

    void btnPesquisarClick();
    void SpeedButton1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void showYear(const darf::Year &year);

    QList<QLabel *> m_months[darf::ColumnCount];
    QLabel *m_totals[darf::ColumnCount] = {};
    darf::Year m_shown;
};
