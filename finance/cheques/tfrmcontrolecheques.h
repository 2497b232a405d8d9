#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cheques/chequemoves.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class DateEdit;
}

// The customers' cheques the company holds, with their state: the clerk
// follows them by name, state and period and moves one at a time (returned
// by the bank, received in hand, out of custody or a deposit), reads its
// history and prints the list.
class TfrmControleCheques : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmControleCheques(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr; // what Edit1 matches
    QGroupBox *RadioGroup2 = nullptr; // the state
    QGroupBox *RadioGroup3 = nullptr; // the dates
    QButtonGroup *filtros = nullptr;
    QButtonGroup *situacoes = nullptr;
    QButtonGroup *datas = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QPushButton *btnCheque = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QAction *Depositar2 = nullptr;
    QAction *Custodiar2 = nullptr;
    QAction *Devolver2 = nullptr;
    QAction *ReceberemMos2 = nullptr;
    QAction *RetirardeCusttidia1 = nullptr;
    QAction *RetiradadeDepsito1 = nullptr;
    platform::Query *qryLista = nullptr;

    void RadioGroup1Click();
    void Edit1Change();
    void Devolver2Click();
    void ReceberemMos2Click();
    void RetirardeCusttidia1Click();
    void RetiradadeDepsito1Click();
    void DBGrid1DblClick();
    void btnImprimirClick();
    void btnSairClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    QAction *popupItem(const char *name, const QString &caption);
    QAction *mainWindowItem(const char *name, const char *command, const QString &caption);
    bool chosen() const;
    qint64 chosenTitle() const;
    platform::sql::RowAsRead chosenAsShown() const;
    QString chosenState() const;
    void withdraw(const finance::cheques::BatchKind &from, const QString &question);
    void refreshOn(qint64 codrec);
    bool refused(const finance::cheques::Refusal &refusal);
    bool ask(const QString &question);
};
