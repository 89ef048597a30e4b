#pragma once
// "Gera String do Comando Insert": the developer's hidden code generator, opened by Ctrl+G in the
// main window's company list. OK writes the data-access class of the typed table of the chosen
// database (or, with "Gera Eventos VB.Net", the keyboard handlers of a form's group box) into
// "\VB5\KVT\DATA\modulo_de_classe.txt" and opens it in the text editor; Ctrl+I on OK runs the
// one-off fiscal coupon import.

#include "devtools/gerador_classe.h"
#include "devtools/gerador_eventos.h"
#include "platform/db/conexao.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::devtools {

// The generated text's file (a path of the current drive).
QString ArquivoModuloClasse();
// Settings of the tool: section "GERADOR DE CODIGO" of the settings file.
QString ConfiguracaoGerador(const QString& chave);

class gera_string_insert : public QDialog {
    Q_OBJECT
public:
    explicit gera_string_insert(QWidget* parent = nullptr);
    ~gera_string_insert() override;

    QLineEdit* txt_nome_tabela;
    QLineEdit* txt_quebra_campo;
    QLineEdit* txt_quebra_variavel;
    QLineEdit* txtNomeBancoAccess;
    QCheckBox* chkVbNet;
    QCheckBox* chkVbNet2010;
    QCheckBox* chkAspNet;
    QCheckBox* chkGeraEventos;
    QPushButton* cmd_ok;
    QRadioButton* opt_kvt_data;
    QRadioButton* optTelpiNFe;
    QRadioButton* opt_xub_data;
    QRadioButton* opt_joq_data;
    QRadioButton* optDadosInternet;
    QRadioButton* optZofeData;
    QRadioButton* optComercial;
    QRadioButton* optOutroBancoAccess;
    QRadioButton* optVarnetoData;
    QRadioButton* optTefVarneto;
    QRadioButton* optMurvaData;
    QRadioButton* optPostgre;

    // The key list kept between runs.
    const std::vector<ColunaChave>& chave() const { return chave_; }

public Q_SLOTS:
    void Form_Load();
    void cmd_ok_Click();
    void cmd_ok_KeyPress(int& keyAscii);

private:
    struct Conexao {
        QString texto;                         // the connection string as told, without the password
        kvt::db::ConnectionSettings settings;
        bool propria = false;                  // the program's own connection
    };
    bool opcaoAccess() const;
    Conexao conexaoEscolhida() const;
    void abreConexaoAccess();
    void geraEventos();
    void geraClasse();
    bool gravaArquivo(const QStringList& linhas);

    std::vector<ColunaChave> chave_;
    GeradorEventos eventos_;
    std::unique_ptr<kvt::db::cConexao> conexaoExterna_;
    std::unique_ptr<kvt::db::cConexao> conexaoAccess_;
};

}  // namespace kvt::devtools
