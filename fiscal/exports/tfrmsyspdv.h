#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QCheckBox;
class QProgressBar;
class QPushButton;

// Writes the master-data files of the point-of-sale program into its folder:
// customers, auxiliary codes, groups, products, sections and sub-groups, each
// when its box is checked.
class TfrmSysPDV : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmSysPDV(QWidget *owner = nullptr);

    QPushButton *Button1 = nullptr; // "Gerar Arquivos"
    QPushButton *btnSair = nullptr;
    QList<QCheckBox *> checkBoxes;  // CheckBox1 .. CheckBox30
    QList<QProgressBar *> gauges;   // Gauge1 .. Gauge6

    QCheckBox *checkBox(int number) const { return checkBoxes.at(number - 1); }
    QProgressBar *gauge(int number) const { return gauges.at(number - 1); }

    void Button1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
};
