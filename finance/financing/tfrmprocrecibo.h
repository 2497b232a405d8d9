#pragma once

#include "app/searchdialog.h"
#include "finance/financing/receipthandoffs.h"

class QAction;
class QRadioButton;

// Finds a receipt by its customer's name or its number, and hands it to the
// receipt window to be changed or settled; cancels an open one.
class TfrmProcRecibo : public SearchDialog, public platform::Takes<ReceiptPick>
{
    Q_OBJECT

public:
    explicit TfrmProcRecibo(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QRadioButton *rbCliente = nullptr, *rbRecibo = nullptr;
    QAction *QuitarRecibo1 = nullptr;
    QAction *Cancelar1 = nullptr;

    void prepare(const ReceiptPick &pick) override { m_pick = pick; }
    using SearchDialog::prepare;

    void pick() override;
    void RadioGroup1Click();
    void QuitarRecibo1Click();
    void Cancelar1Click();

protected:
    void bindSearch(const QString &text) override;

private:
    // The highlighted receipt when it is neither settled nor cancelled; else
    // the user is told and 0 comes back.
    qint64 openReceipt();

    ReceiptPick m_pick;
};
