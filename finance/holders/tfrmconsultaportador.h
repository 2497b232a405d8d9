#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class RadioGroup;
}
struct TitleOfHolderQuery;

// Receivable titles (the cheques, at first) found by customer, key, cheque,
// document or order; from the list, a title's holder history and its
// transfer to another holder.
class TfrmConsultaPortador : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmConsultaPortador(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    platform::RadioGroup *RadioGroup2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *Verextrato1 = nullptr;
    QAction *AlterarPortador1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryTitulos = nullptr;

    void Edit1Change();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void CheckBox1Click();
    void Verextrato1Click();
    void AlterarPortador1Click();
    void btnSairClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    bool selectedTitle(TitleOfHolderQuery &title) const;
};
