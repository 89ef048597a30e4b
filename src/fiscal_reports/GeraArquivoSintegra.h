#pragma once
// "Gera Arquivo para o Sintegra": the company's purchases of a period as the monthly Sintegra
// file: fuel deliveries of the LMC book and normal product entries as invoices (register 50, or 70
// for a freight bill), their items (54) and the products they name (75), between the company's
// registers 10 and 11 and the totals (90).
//
// The period is one whole month. The records ascend by type (every 50, then 54, 70, 75, 90), as the
// state's validator takes them: one 50 per document and CFOP, from the document's lines; a 54 for
// each item of an invoice of a 50 (the freight it charges as item 991); a freight bill in its 70
// alone. What the validator would refuse and only the entries can mend (an exit CFOP, a CFOP
// against the supplier's state or a supplier without one, a model that is not the document's, an
// entry without CFOP, model or series, a product that is not registered) is told, every case in
// one message, before anything is written.
//
// The file, in the database folder, is written under a temporary name and takes its own name only
// once register 90 is in: a run that stops leaves an earlier file of that name as it was.

#include "fiscal_reports/sintegra_registros.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSaveFile;

namespace kvt::fiscal_reports {

class GeraArquivoSintegra : public QDialog {
    Q_OBJECT
public:
    explicit GeraArquivoSintegra(QWidget* parent = nullptr);
    ~GeraArquivoSintegra() override;

    QGroupBox* frm_dados;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
    QGroupBox* frm_finalidade;
    QRadioButton* opt_finalidade_normal;
    QRadioButton* opt_finalidade_retificacao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    bool ValidaCampos();
    // The ICMS rate of a rate code in percent; 0 when the code is unknown.
    kvt::Currency AliquotaItemICMS(int codigoAliquota);
    // The file's name for the period and company on the screen.
    QString NomeArquivoSintegra() const;

    // The invoice a row belongs to (date, number, model, series, supplier); item numbers restart at
    // each.
    using ChaveNota = std::tuple<QDate, QString, QString, QString, int>;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cmd_data_i_Click();
    void cmd_data_f_Click();
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    // A source row of an item: `ordem` and `codigo` order it within its invoice (the delivery's
    // order and fuel; the product's code, twice).
    struct LinhaItem {
        ChaveNota nota;
        qint64 ordem;
        QString codigo, cfop, cst;
        kvt::Currency quantidade, valor;
    };
    struct Fornecedor {
        QString cnpj, inscricao, uf;
    };
    // One invoice of the period with the supplier it names: the lines of one document under one
    // CFOP.
    struct NotaPeriodo {
        QDate data;
        QString numero, modelo, serie, cfop;
        int fornecedor = 0;
        kvt::Currency total;
    };
    // The entry a case told names: a delivery or a product entry, its note.
    struct OrigemNota {
        bool combustivel = false;
        QDate data;
        QString numero;
        int fornecedor = 0;
        QString texto() const;
    };
    struct ProdutoLido {
        QString nome, unidade;
        int aliquota = 0;
    };

    void ApagaArquivosValidador();
    void GeraArquivo();
    void CriaRsItem();
    void GeraRsItemEntradaCombustivel();
    void GeraRsItemEntradaProduto();
    // The rows of one source into RsItem, numbered by document, and their invoices; a freight bill
    // gets no item, the freight charged on an invoice its item 991.
    void AcrescentaItens(std::vector<LinhaItem>& linhas, bool combustivel);
    // The products of these codes not read yet.
    void leProdutos(const QStringList& codigos);
    // Whether the product (read) is a freight: its description holds "FRETE".
    bool ehFrete(const QString& codigo) const;
    void GravaArquivoRegistro10e11();
    // The products the items name, read before any line is written.
    void LeProdutos();
    // What the validator would refuse, told before the file is written.
    void ConfereEntradas();
    // The period's invoices (register 50) or its freight bills (70), day by day.
    void GravaNotas(bool fretes);
    void LoopRsEntradaCombustivel();
    void GravaArquivoRegistro50Ent(const NotaPeriodo& nota);
    void GravaArquivoRegistro54();
    void GravaArquivoRegistro70();
    void GravaArquivoRegistro75();
    void GravaArquivoRegistro90();

    // The supplier of a row; a supplier not registered ends the run.
    const Fornecedor* fornecedor(int codigo);
    // The CFOP, model and series of an invoice or item as the validator needs them; what is missing
    // or contradicts the supplier's state is kept to be told.
    bool confere(const OrigemNota& origem, const QString& cfop, const QString& modelo, const QString& serie,
                 const Fornecedor& f);
    // Whether the supplier is of another state than the company's; unknown when either has none.
    std::optional<bool> deOutroEstado(const Fornecedor& f) const;
    // The CFOP of a delivery that stored none: a purchase within the state or from another.
    QString cfopCombustivel(const Fornecedor& f) const;
    QString produtoDoCombustivel(const QString& tipo);
    void grava(const QString& linha);
    void despeja();

    QDate inicial_, final_;
    sintegra::DadosEmpresa empresa_;
    std::vector<sintegra::Item> RsItem;
    std::vector<NotaPeriodo> notasCombustivel_, notasProduto_;
    std::map<int, Fornecedor> fornecedores_;
    bool fornecedoresLidos_ = false;
    std::map<QString, QString> produtosCombustivel_;
    std::map<int, kvt::Currency> aliquotas_;
    std::map<qint64, ProdutoLido> produtos_;
    std::set<qint64> produtosLidos_;   // looked up, found or not
    QStringList codigosProdutos_;   // the items' product codes, sorted, each once
    std::map<QString, OrigemNota> origemProduto_;   // a product code: the first entry that names it
    QStringList problemas_;              // told in this order, each once
    std::set<QString> problemasVistos_;
    QSaveFile* arquivo_ = nullptr;
    QByteArray saida_;   // the lines not yet written to arquivo_
    int n50_ = 0, n54_ = 0, n70_ = 0, n75_ = 0;
};

}  // namespace kvt::fiscal_reports
