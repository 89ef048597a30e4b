#pragma once
// The print preview "Preview de Impressão": shows the view copy of a print script (or a dated log
// unchanged) and the pages as they will print, prints the script on the chosen printer, finds and
// marks text, saves the report as HTML and sends it by e-mail. Input in gString: field 1 the mode
// digit ("0" show, "1" print at once) and the file name, field 2 the title.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QFile;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QPlainTextEdit;

class localizar : public QDialog {
    Q_OBJECT
public:
    explicit localizar(QWidget* parent = nullptr);
    QLineEdit* txt_localizar;
    QCheckBox* chk_diferenciar;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

public Q_SLOTS:
    void Form_Load();                           // shows the last search text from gString, selected whole
    void txt_localizar_KeyPress(int& keyAscii); // Enter: as Ok
    void cmd_ok_Click();                        // leaves text and case choice in gString and closes
    void cmd_cancelar_Click();
};

class frm_preview : public QDialog {
    Q_OBJECT
public:
    explicit frm_preview(QWidget* parent = nullptr);
    ~frm_preview() override;

    QTabWidget* tab_preview;
    QPlainTextEdit* rtf_texto;   // plain text: a listing of thousands of pages loads at once
    QScrollArea* pag_impressao;
    QPushButton* cmd_calc;
    QPushButton* cmd_marcar;
    QPushButton* cmd_localizar;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_salvar_html;
    QPushButton* cmd_enviar_email;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_Unload(int& cancel);
    void cmd_calc_Click();
    void cmd_marcar_Click();
    void cmd_localizar_Click();
    void cmd_imprimir_Click();
    void cmd_salvar_html_Click();
    void cmd_enviar_email_Click();
    void cmd_sair_Click();

public:
    // The e-mail steps, in this order.
    bool InformaDestinatario();
    bool CriaArquivoHTML();
    bool EnviaEmail();
    // Writes the HTML of the shown file to a local path.
    bool GravaHTML(const QString& destinoLocal);

    QString titulo() const { return titulo_; }
    // Local path of the file shown (view copy or log) and of the HTML file.
    QString arquivoMostrado() const;
    QString arquivoHTML() const;
    int paginas() const;
    // False when the file to show could not be read (the user was told): the preview is not to open.
    bool arquivoLido() const { return arquivoLido_; }

private:
    void LarguraDoTexto();
    QString nomeArquivo() const;   // field 1 from its second character
    bool ehLog() const;
    QString local(const QString& nome) const;
    void mostraArquivo();
    void continuaTexto();
    void completaTexto();
    void desenhaPaginas();
    bool executaImpressao();

    std::unique_ptr<QFile> pendentes_;   // the text, where what is still to be shown starts
    QString titulo_;
    bool primeiraAtivacao_ = true;
    bool arquivoLido_ = true;
    QString ultimaBusca_;
    int ultimoAchado_ = -1;
    QString contaNome_, contaSenha_, remetente_, destinatario_;
};
