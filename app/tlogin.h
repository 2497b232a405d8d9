#pragma once

#include "platform/application.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPincipal;

namespace platform {
class Query;
}

// The login: identifies the person at the keyboard by user name or code and
// password, fills the login context, chooses the branch, prepares the main
// window for the user and runs the start-of-work housekeeping.
class TLogin : public QDialog, public platform::KeyPreviewWindow
{
    Q_OBJECT

public:
    explicit TLogin(TfrmPincipal *principal);

    // The login refused the user or his branch: the program ends.
    bool endRequested() const { return m_endRequested; }

    QLabel *lfuncao = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *ValorNome = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *ValorSenha = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    platform::Query *qryEu = nullptr;
    platform::Query *qryFilial = nullptr;
    platform::Query *qryAniversario = nullptr;
    platform::Query *qryUpdate = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Match
    {
        QString userCode;
        bool oldForm = false; // clear text or the server's AES form: rewrite as a hash
        bool hasProfile = true;
    };

    void createControls();
    void layoutControls();
    void connectControls();

    bool login();
    std::optional<Match> findUser(const QString &name, const QString &typedPassword);
    bool oldFormMatches(const char *sql, const QString &userCode, const QVariantMap &values);
    void fillContext();
    bool chooseBranch();
    void birthday();
    void greet();
    void placeGreeting();

    TfrmPincipal *m_principal;
    bool m_endRequested = false;
    bool m_running = false;
};
