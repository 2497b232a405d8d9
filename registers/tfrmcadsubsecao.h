/*
 * Declares an editing window for sub-sections that plugs its own button handlers, button states
 * and row picking into RegisterWindow through overrides. A department combo box and a section
 * combo box stand beside the text fields, each list having a query of its own.
 */
#pragma once

#include "app/registerwindow.h"

class QComboBox;
class QLineEdit;

// The sub-sections register: the third classification level, inside a
// section of a department.
class TfrmCadSubSecao : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadSubSecao(QWidget *owner = nullptr);

    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *edtSecao = nullptr;
    QComboBox *DBLookupComboBox2 = nullptr; // department
    QComboBox *DBLookupComboBox1 = nullptr; // section
    QLineEdit *Edit1 = nullptr;

    platform::Query *qrySecao = nullptr;
    platform::Query *qryDepartamento = nullptr;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    // Unlike the button handlers above, this is no override, so it has to be connected or called
    // explicitly.
    void DBLookupComboBox2CloseUp();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void rowPicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listSectionsOf(const QVariant &department);
    void listAllSections();

    bool m_sectionsUnlocked = false;
};
