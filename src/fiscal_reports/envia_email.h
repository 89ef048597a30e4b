#pragma once
// "Envia Email": the payables table sent by e-mail as an XML rowset file, the mailbox's unread
// count and its senders and subjects listed, and such a file loaded back into the table.
//
// The account: company parameters `UsuarioEmail`, `SenhaEmail` (kept protected, never shown or
// logged) and `DestinatarioEmail`; the servers in the settings file ([EMAIL] "Servidor SMTP",
// "Servidor IMAP"). The exchange file is always the payables' file of the database folder;
// "Anexo(s)" names the files the message carries, which are only read. The load clears (when asked)
// and fills the current company's rows in one transaction: a row whose key is already there, or of
// another company, is skipped and counted; any other failure leaves the table as it was.

#include "platform/mail.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kvt::fiscal_reports {

// The exchanged table.
inline const QString kTabelaEmail = QStringLiteral("Contas_Pagar");

class envia_email : public QDialog {
    Q_OBJECT
public:
    explicit envia_email(QWidget* parent = nullptr);
    ~envia_email() override;

    QGroupBox* frm_dados;
    QLineEdit* txt_destinatario;
    QLineEdit* txt_assunto;
    QLineEdit* txt_anexo;
    QPlainTextEdit* txt_mensagem;
    QListWidget* List1;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QPushButton* cmd_le_xml;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_le_xml_Click();
    void cmd_sair_Click();

private:
    // The SMTP (`imap` false) or IMAP account of the settings; false when the password cannot be
    // read back.
    bool Conta(kvt::mail::Account& conta, bool imap);
    bool GravaArquivo();
    bool conectado_ = false;
};

}  // namespace kvt::fiscal_reports
