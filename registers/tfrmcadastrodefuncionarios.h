#pragma once

#include "app/registerwindow.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform {
class DocumentValidator;
struct GraphicReport;
} // namespace platform

// The employees register: every employee, the salespeople with their
// commission settings and the drivers among them, with a list that narrows
// as the user types and its printout.
class TfrmCadastroDeFuncionarios : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroDeFuncionarios(QWidget *owner = nullptr);

    // "Detalhes"
    QLabel *lblCodFunc = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtApelido = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtCpfFuncionario = nullptr;
    QLineEdit *edtIdentidade = nullptr;
    QLineEdit *edtCtps = nullptr;
    QLineEdit *edtPis = nullptr;
    QLineEdit *edtTitulo = nullptr;
    QLineEdit *edtReservista = nullptr;
    QLineEdit *edtSro = nullptr;
    QLineEdit *edtDtNascimento = nullptr;
    QLineEdit *edtDtAdmissao = nullptr;
    QLineEdit *edtDtDemissao = nullptr;
    QLabel *lblDtCadastro = nullptr;
    QGroupBox *rgSexo = nullptr;
    QLineEdit *edtFuncao = nullptr;
    QGroupBox *rgComissionado = nullptr;
    QGroupBox *rgTipoVendedor = nullptr;
    QCheckBox *chEspecial = nullptr;
    QLabel *lblComissao = nullptr;
    QLineEdit *edtComissao = nullptr;
    QGroupBox *rgMotorista = nullptr;
    QGroupBox *rgAtivo = nullptr;
    QLineEdit *edtCBO = nullptr;
    QLineEdit *edtNumDependente = nullptr;
    QLineEdit *edtPremio = nullptr;
    QLineEdit *edtQtSalario = nullptr;
    QLineEdit *edtCodMatricula = nullptr;

    // "Listagem"
    QLineEdit *edtBuscaFuncionario = nullptr;
    QGroupBox *rgTipo = nullptr;
    QButtonGroup *tipos = nullptr;
    QPushButton *btnImprimir = nullptr;

    platform::Query *qryVerifica = nullptr;
    platform::DocumentValidator *ACBrValidador1 = nullptr;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void listSearch() override;
    void rgTipoClick();
    void chEspecialClick();
    void edtCpfFuncionarioExit();
    void btnImprimirClick();

    // 1 while a new employee is entered, 2 while one is edited.
    int modo() const { return m_modo; }
    // The title the last search keeps for the printout.
    QString reportTitle() const { return m_reportTitle; }

protected:
    void newRowDefaults() override;
    bool validateBeforeSave() override;

private:
    void declareMainFields();
    void createListOptions();
    void connectHandlers();
    void ACBrValidador1MsgErro(const QString &message);

    int m_modo = 0;
    bool m_cpfTaken = false; // the save found the CPF stored for another employee
    QString m_reportTitle;
};

// The list report "Relação de Funcionários" of the employees in `rows`
// (name, address, district, city, birth date, CPF, identity card, phones),
// titled by the search it was taken with ("Somente Ativos", ...).
void describeEmployeeList(platform::GraphicReport &report, const QString &tipo,
                          const QString &usuario);
