#pragma once

#include "app/tfrmmodelo.h"

#include <QTime>

#include <optional>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class RefreshingCombo;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
namespace platform {
class RadioGroup;
}

namespace scheduling {
// The hour a clerk typed into the hour field, as its mask "90:00" lays it
// out (" 9:30", "15:30"; seconds as the field shows a stored hour): nothing
// when it is no hour of a day ("9", "25:00", "12:60").
std::optional<QTime> typedHour(const QString &text);
} // namespace scheduling

// Appointments of services for customers: a month calendar with the day's
// count, a list searched by customer, service text and responsible employee,
// the details of one appointment for entry and change, its confirmation,
// discard and reopening, and the printed list.
class TfrmAgendamento : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAgendamento(QWidget *owner = nullptr);

    platform::Query *tblAgenda = nullptr;
    platform::Query *qryServicos = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryFunc = nullptr;
    platform::Query *qryFuncionario = nullptr;
    QPushButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr,
                *btnCancelar = nullptr, *btnSair = nullptr;
    QPushButton *btnClientes = nullptr, *btnVendas = nullptr, *btnPedidos = nullptr;
    QPushButton *btnCanServico = nullptr, *btnConfServico = nullptr, *btnReabrir = nullptr; // hidden
    QTabWidget *PageControl1 = nullptr;
    QCalendarWidget *MonthCalendar1 = nullptr;
    QLabel *lblDataLonga = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblFiltro = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    RefreshingCombo *DBLookupComboBox1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QLabel *lblData = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblStatus = nullptr;
    QAction *Confirmar1 = nullptr, *Descartar1 = nullptr, *Reabrir1 = nullptr;
    QLabel *lblCodAgenda = nullptr, *lblDtAgenda = nullptr, *lblSituacao = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnBusca = nullptr;
    QLabel *lblCliente = nullptr, *lblEndereco = nullptr, *lblCidade = nullptr, *lblBairro = nullptr,
           *lblTel1 = nullptr, *lblTel2 = nullptr, *lblTel3 = nullptr;
    QLineEdit *edtDtServico = nullptr;
    QLineEdit *edtHsServico = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblFuncionario = nullptr;
    QPlainTextEdit *edtServico = nullptr;
    QPlainTextEdit *memObs = nullptr;

    void MonthCalendar1Click();
    void MonthCalendar1DblClick();
    void Edit1Change();
    void RadioGroup1Click();
    void CheckBox1Click();
    void DBGrid1MouseActivate();
    void DBGrid1DblClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtCodCliExit();
    void edtCodFuncExit();
    void edtDtServicoExit();
    void btnBuscaClick();
    void btnConfServicoClick();
    void btnCanServicoClick();
    void btnReabrirClick();
    void btnImprimirClick();

protected:
    void LeaveThroughOwnWay() override;

private:
    void createControls();
    QWidget *calendarPage();
    QWidget *listPage();
    QWidget *detailsPage();
    void connectHandlers();
    // Browsing, or entering (a new appointment or one being changed).
    void setEntering(bool entering);
    void readCustomer();
    void readList(const QString &sql, const QVariantMap &values);
    void listDay(const QDate &day);
    // The pop-up command's appointment: the list's row, in the edited table.
    bool placeOnListRow();
    void closeAppointment(const QString &status, const QString &question);
    // "Salvar"'s step: the row typed is written and the window goes back to
    // browsing; false, still entering, when it could not be written.
    bool saveTyped();
    void readEmployees();
    // The hour field over `hrservico`: shows the row's hour as hh:mm; what
    // is typed reaches the row only as an hour read from it (the server
    // would read "9" as nine seconds). takeHour writes it, or refuses the
    // text (a box, the focus back, the text kept, the row untouched).
    void showHour();
    bool takeHour();
    void edtHsServicoExit();
    QDate m_day;
};
