#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The production stages a service order passes through and a user belongs to.
// The window keeps no record dataset: the code label, the name and the check
// box stand for the stage, and the editing mode decides between changing the
// stage on screen and adding a new one.
class TfrmCadReparticao : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCadReparticao(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsCadastro = nullptr;
    QWidget *tsListagem = nullptr;
    QLabel *lblCodigo = nullptr;
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    platform::Query *qryGrid = nullptr;
    platform::Query *qryUltimoCod = nullptr;
    platform::Query *qryInsert = nullptr;

    bool editing() const { return m_editing; }

    void DBGrid1DblClick();
    void DBGrid1TitleClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();

protected:

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void setButtons(bool novo, bool alterar, bool salvar, bool cancelar, bool excluir);
    bool saveShownStage(const QString &reincidencia);

    bool m_editing = false;
    QString m_codfunc;
    // The stage loaded from the grid: what Salvar changes and Excluir deletes,
    // whatever row the grid is on by then.
    QVariant m_shownCode;
};
