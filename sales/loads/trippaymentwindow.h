#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DateEdit;
}

// What a trip expense and a trip voucher share: money spent on the current
// load's trip, booked as a payable already paid on the day typed and tied to
// the load and its employee. Novo opens the entry, Salvar books it after the
// parameter account is checked and the user confirms.
class TripPaymentWindow : public TfrmModelo
{
    Q_OBJECT

public:
    platform::Query *qryParametros = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsLancamento = nullptr;
    QLabel *lblCodLote = nullptr;
    QLabel *lblLote = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    platform::DateEdit *edtData = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

protected:
    struct Setup
    {
        QString caption;
        const char *parameterAccount; // the parameters' column of the account
        QString missingAccount;       // told when it is not set
    };
    TripPaymentWindow(QWidget *owner, const Setup &setup);

    // The rows of the entry page the window adds under the shared ones.
    virtual void addFields(QList<QPair<QString, QWidget *>> &rows) { Q_UNUSED(rows) }
    // Writes the payable (the value, the day, the load given).
    virtual void book(platform::Money valor, QDate day, qint64 codlote) = 0;
    // A field of the window's own that cannot be booked, told to the clerk
    // before the question; nothing is written.
    virtual bool entryRefused() { return false; }
    // What the payable's history carries after the history typed.
    virtual QString appendedToHistory() const { return {}; }

    // The column of the parameters row as it is now.
    QVariant parameter(const char *column);
    void FormClose() override;
    // The last step of a window's constructor.
    void FormCreate();
    qint64 load() const { return m_codlote; }

private:
    void setEntering(bool entering);
    bool employeeRefused();
    bool historyTooLong();

    Setup m_setup;
    qint64 m_codlote = 0;
};
