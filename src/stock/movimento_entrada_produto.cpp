/*
 * Types, shows, changes and deletes the lines of product entries, each found by company, entry
 * date, product and document. A stored line is read into atual_, flagged by temAtual_, and put on
 * the screen by MostraRegistro; a typed one is gathered by LinhaDigitada and written by
 * GravaRegistro. VerificaCampos has to run before the writing, because it checks the fields and
 * leaves in novoCusto_ the answer about the product's cost. The document in hand lives in
 * lembrada_, which decides what the grid lists, and linhasGravadas_ keeps the document's fields
 * filled from one new line to the next.
 */
#include "stock/movimento_entrada_produto.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "stock/consulta_movimento_produto.h"
#include "stock/linhas_estoque.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kAtencaoEnt = QStringLiteral("Atenção!");
const QString kIntegridadeEnt = QStringLiteral("Erro de Integridade!");
// Unit cost has four decimals, quantities and totals have two; the reading of the boxes uses the
// same 4 and 2, so formatting drops nothing that was read.
const QString kCustoEnt = QStringLiteral("###,##0.0000");
const QString kValorEnt = QStringLiteral("###,##0.00");
const QString kDataEnt = QStringLiteral("dd/mm/yyyy");

constexpr Qt::Alignment kCentroEnt = Qt::AlignCenter, kDireitaEnt = Qt::AlignRight | Qt::AlignVCenter,
                        kEsquerdaEnt = Qt::AlignLeft | Qt::AlignVCenter;
// A CFOP as typed ("1102", "1.102"): its four digits, or empty.
QString CfopDigitado(const QString& texto)
{
    // Keeps the digits and ignores the rest, so "1.102" gives "1102". A text with three or five
    // digits gives an empty result, which ValidaCampos refuses for a normal entry.
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') d += c;
    return d.size() == 4 ? d : QString();
}

// The nine columns follow the order of the SELECT and of the text array in CarregaGrid; a column
// moved here must be moved in both.
const ColunaLinhaEstoque kColunasEnt[] = {
    {"Data da Entrada", 10, kCentroEnt}, {"Número do Documento", 10, kEsquerdaEnt}, {"Produto", 25, kEsquerdaEnt},
    {"Preço de Custo", 9, kDireitaEnt},  {"Quantidade", 10, kDireitaEnt},           {"Tipo Ent.", 3, kCentroEnt},
    {"Data da Digitação", 10, kCentroEnt}, {"Observação", 20, kEsquerdaEnt},         {"Código do Produto", 7, kDireitaEnt},
};

}  // namespace

movimento_entrada_produto::movimento_entrada_produto(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_entrada_produto"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Entrada de Produtos"));
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    using kvt::shell::Campo;
    msk_data_entrada = Campo(frmDados, "msk_data_entrada");
    txt_numero_documento = Campo(frmDados, "txt_numero_documento");
    // The editable lists take typed text for searching, and NoInsert keeps that text from becoming
    // an entry without a code.
    auto lista = [this](const char* nome, bool editavel) {
        auto* c = new QComboBox(frmDados);
        c->setObjectName(QString::fromLatin1(nome));
        if (editavel) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
        }
        return c;
    };
    cbo_tipo_entrada = lista("cbo_tipo_entrada", false);
    dtcbo_fornecedor = lista("dtcbo_fornecedor", true);
    txt_cfop = Campo(frmDados, "txt_cfop");
    txt_modelo = Campo(frmDados, "txt_modelo");
    txt_serie = Campo(frmDados, "txt_serie");
    // Five characters leave room for the dotted form "1.102"; CfopDigitado takes the dot out.
    txt_cfop->setMaxLength(5);
    txt_modelo->setMaxLength(2);
    txt_serie->setMaxLength(3);
    txt_produto = Campo(frmDados, "txt_produto");
    dtcboProduto = lista("dtcboProduto", true);
    lbl_unidade = new QLabel(frmDados);
    lbl_unidade->setObjectName(QStringLiteral("lbl_unidade"));
    kvt::shell::RotuloDeValor(lbl_unidade, QStringLiteral("WWWWWW"));
    txt_preco_custo = Campo(frmDados, "txt_preco_custo");
    txt_quantidade = Campo(frmDados, "txt_quantidade");
    txt_preco_total = Campo(frmDados, "txt_preco_total");
    msk_data_digitacao = Campo(frmDados, "msk_data_digitacao");
    txt_observacao = Campo(frmDados, "txt_observacao");
    for (QLineEdit* c : {msk_data_entrada, msk_data_digitacao}) c->setMaxLength(10);
    for (QLineEdit* c : {txt_preco_custo, txt_quantidade, txt_preco_total}) c->setAlignment(Qt::AlignRight);
    txt_produto->setMaximumWidth(120);

    auto* g = new QGridLayout(frmDados);
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha, int coluna, int largura = 1) {
        CampoRotulado(g, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("&Data da entrada"), msk_data_entrada, 0, 0);
    rotulo(QStringLiteral("&Numero do documento"), txt_numero_documento, 0, 2);
    rotulo(QStringLiteral("&Tipo da entrada"), cbo_tipo_entrada, 0, 4);
    rotulo(QStringLiteral("&Fornecedor"), dtcbo_fornecedor, 1, 0, 5);
    rotulo(QStringLiteral("P&roduto"), txt_produto, 2, 0);
    g->addWidget(dtcboProduto, 2, 2, 1, 3);
    auto* unidade = new QLabel(QStringLiteral("Unidade"), frmDados);
    g->addWidget(unidade, 2, 5);
    g->addWidget(lbl_unidade, 2, 6);
    rotulo(QStringLiteral("&Preço de Custo"), txt_preco_custo, 3, 0);
    rotulo(QStringLiteral("&Quantidade"), txt_quantidade, 3, 2);
    rotulo(QStringLiteral("Total da &Entrada"), txt_preco_total, 3, 4);
    rotulo(QStringLiteral("D&ata da digitação"), msk_data_digitacao, 4, 0);
    rotulo(QStringLiteral("O&bservação"), txt_observacao, 4, 2, 3);
    rotulo(QStringLiteral("CFOP"), txt_cfop, 5, 0);
    rotulo(QStringLiteral("&Modelo da NF"), txt_modelo, 5, 2);
    rotulo(QStringLiteral("Sér&ie da NF"), txt_serie, 5, 4);

    grid_oleo = GradeLinhasEstoque(this, "grid_oleo");
    areaCampos()->addWidget(frmDados);
    areaCampos()->addWidget(grid_oleo);

    // The order matters as much as the data: MostraRegistro selects a type by its number less one,
    // while tipo() reads the value stored with the entry. A type inserted in the middle would show
    // stored lines under the wrong name.
    cbo_tipo_entrada->addItem(QStringLiteral("1 Normal"), EntradaNormal);
    cbo_tipo_entrada->addItem(QStringLiteral("2 Acerto de Estoque"), EntradaAcertoEstoque);
    cbo_tipo_entrada->addItem(QStringLiteral("3 Inventário"), EntradaInventario);
    cbo_tipo_entrada->addItem(QStringLiteral("4 Transferência"), EntradaTransferencia);
    cbo_tipo_entrada->setCurrentIndex(-1);
    LimpaGrid();

    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .gotFocus(msk_data_entrada, [this] { msk_data_entrada_GotFocus(); })
        .lostFocus(msk_data_entrada, [this] { msk_data_entrada_LostFocus(); })
        .lostFocus(msk_data_digitacao, [this] { msk_data_digitacao_LostFocus(); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .keyPress(txt_preco_custo, [this](int& k) { txt_preco_custo_KeyPress(k); })
        .lostFocus(txt_preco_custo, [this] { txt_preco_custo_LostFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .keyPress(txt_preco_total, [this](int& k) { txt_preco_total_KeyPress(k); })
        .lostFocus(txt_preco_total, [this] { txt_preco_total_LostFocus(); })
        .dblClick(grid_oleo, [this] { grid_oleo_DblClick(); })
        .keyPress(grid_oleo, [this](int& k) { grid_oleo_KeyPress(k); });
    // The next field is given as a function, evaluated when Enter is pressed, because the
    // destination can depend on the entry type chosen by then. Setting the key to 0 consumes the
    // Enter.
    auto enter = [this](QWidget* de, std::function<QWidget*()> para) {
        eventos().keyPress(de, [para](int& k) {
            if (k != 13) return;
            k = 0;
            para()->setFocus();
        });
    };
    // The product code, cost, quantity and total are not sources in this chain: their own KeyPress
    // handlers pass the next field themselves.
    enter(msk_data_entrada, [this] { return txt_numero_documento; });
    enter(txt_numero_documento, [this] { return cbo_tipo_entrada; });
    enter(cbo_tipo_entrada, [this] { return dtcbo_fornecedor; });
    enter(dtcbo_fornecedor, [this] { return txt_cfop; });
    enter(txt_cfop, [this] { return txt_modelo; });
    enter(txt_modelo, [this] { return txt_serie; });
    enter(txt_serie, [this] { return txt_produto; });
    // An inventory goes straight to the quantity; its cost is the one ConfereProduto takes from
    // the product.
    enter(dtcboProduto, [this]() -> QWidget* { return tipo() == EntradaInventario ? txt_quantidade : txt_preco_custo; });
    enter(msk_data_digitacao, [this] { return txt_observacao; });
    enter(txt_observacao, [this] { return cmd_ok; });
    for (QLineEdit* c : {txt_numero_documento, txt_preco_custo, txt_quantidade, txt_preco_total, txt_cfop, txt_modelo, txt_serie})
        eventos().gotFocus(c, [c] { c->selectAll(); });
    CarregaListas();
}

// Suppliers belong to a company, so the list must be loaded again when the company changes.
// Products are shared; one whose Inativo is null counts as active.
void movimento_entrada_produto::CarregaListas()
{
    EncheListaCodigoNome(dtcbo_fornecedor, QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome"),
                         {gEmpresa});
    EncheListaCodigoNome(dtcboProduto, QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE COALESCE(Inativo, 0) = 0 ORDER BY Nome"));
}

void movimento_entrada_produto::Form_Activate()
{
    // Back from another screen with the same company: what is on the screen stays.
    if (empresaAtivada_ == gEmpresa) return;
    // Another company is active: the saved-line count, the remembered document and the current
    // line are dropped, so that neither the search below nor the next new line starts from the
    // former company's data.
    empresaAtivada_ = gEmpresa;
    linhasGravadas_ = 0;
    lembrada_.reset();
    temAtual_ = false;
    CarregaListas();
    // An edit in progress belongs to the former company, so it is abandoned without saving.
    if (editando()) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        // With the saved-line count at 0 this clears the document's fields as well as the line's,
        // and with nothing remembered the grid falls back to document "0".
        LimpaCampos();
        registroCarregado(false);
        CarregaGrid();
    }
    cmd_novo->setFocus();
}

// ValidaCampos treats a result of 0 or less as no type chosen.
int movimento_entrada_produto::tipo() const { return CodigoDaLista(cbo_tipo_entrada); }

void movimento_entrada_produto::LimpaGrid() { LimpaGradeLinhasEstoque(grid_oleo, kColunasEnt, 1); }

void movimento_entrada_produto::CarregaGrid()
{
    LimpaGrid();
    // With no document in hand the grid shows document "0" of the working date.
    const QDate data = lembrada_ ? lembrada_->data : gDataDef;
    const QString documento = lembrada_ ? lembrada_->documento : QStringLiteral("0");
    // The left join keeps a line whose product is no longer registered; its name is then blank,
    // but the code in the last column is still there.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT e.[Data da Entrada], e.[Numero do Documento], p.Nome, e.[Preco de Custo], e.Quantidade,"
                       " e.[Tipo da Entrada], e.[Data da Digitacao], e.Observacao, e.[Codigo do Produto]"
                       " FROM Entrada_Produto e LEFT JOIN Produto p ON p.Codigo = e.[Codigo do Produto]"
                       " WHERE e.Empresa = ? AND e.[Data da Entrada] = ? AND e.[Numero do Documento] = ?"
                       " ORDER BY e.[Data da Entrada], e.[Codigo do Produto], e.[Numero do Documento]"),
        {gEmpresa, data, documento});
    // One row is kept even when nothing was found, so an empty document shows a blank line instead
    // of no rows.
    grid_oleo->setRowCount(std::max(1, rs.count()));
    for (int r = 0; r < rs.count(); ++r) {
        // A null date or amount becomes an empty cell, so it cannot be mistaken for a real zero.
        auto celData = [&](int c) { return rs.at(r, c).isNull() ? QString() : Format(rs.at(r, c).toDate(), kDataEnt); };
        auto valor = [&](int c) { return rs.at(r, c).isNull() ? QString() : Format(rs.at(r, c).toCurrency(), QStringLiteral("###,###,##0.00")); };
        const QString textos[] = {celData(0), rs.at(r, 1).toString(), rs.at(r, 2).toString(), valor(3), valor(4),
                                  rs.at(r, 5).toString(), celData(6), rs.at(r, 7).toString(), rs.at(r, 8).toString()};
        PreencheLinhaGrade(grid_oleo, r, kColunasEnt, textos);
    }
    kvt::shell::AjustaGrade(grid_oleo);
    // Selects the last row; grid_oleo_DblClick has to put its own row back after a reload.
    if (rs.count() > 0) grid_oleo->setCurrentCell(rs.count() - 1, 0);
}

// Clears in two steps: the line's fields each time, the document's fields just when no line was
// saved. After a first saved line, the date, number, type, supplier, CFOP, model and series
// therefore stay for the second.
void movimento_entrada_produto::LimpaCampos()
{
    for (QLineEdit* c : {txt_produto, txt_preco_custo, txt_quantidade, txt_preco_total, msk_data_digitacao, txt_observacao})
        c->clear();
    dtcboProduto->setCurrentIndex(-1);
    // Typed text that matched no entry already has index -1, so setting the index changes nothing
    // and the text has to be cleared separately.
    dtcboProduto->setEditText(QString());
    lbl_unidade->clear();
    if (linhasGravadas_ > 0) return;
    msk_data_entrada->clear();
    txt_numero_documento->clear();
    cbo_tipo_entrada->setCurrentIndex(-1);
    dtcbo_fornecedor->setCurrentIndex(-1);
    dtcbo_fornecedor->setEditText(QString());
    for (QLineEdit* c : {txt_cfop, txt_modelo, txt_serie}) c->clear();
}

// Keeps the document's key for the grid and for the next new line, and the typing date that
// txt_quantidade_LostFocus fills in again.
void movimento_entrada_produto::Lembra(const cEntradaProduto& e)
{
    lembrada_ = ChaveEntrada::de(e);
    dataDigitacaoLembrada_ = e.DataDigitacao;
}

void movimento_entrada_produto::MostraRegistro()
{
    if (!temAtual_) return;
    const cEntradaProduto& e = atual_;
    // Must come before CarregaGrid at the end, which takes the date and document to list from what
    // is remembered here.
    Lembra(e);
    msk_data_entrada->setText(Format(e.DataEntrada, kDataEnt));
    txt_numero_documento->setText(e.NumeroDocumento);
    // The list is in type order from 1, so type 3 is index 2.
    cbo_tipo_entrada->setCurrentIndex(e.TipoEntrada - 1);
    EscolheCodigo(dtcbo_fornecedor, e.CodigoFornecedor);
    txt_cfop->setText(e.CFOP);
    txt_modelo->setText(e.Modelo);
    txt_serie->setText(e.Serie);
    // Cleared first, so that a line whose product is not found shows empty fields instead of the
    // previous line's product.
    txt_produto->clear();
    dtcboProduto->setCurrentIndex(-1);
    lbl_unidade->clear();
    cProduto p;
    if (p.LocalizarCodigo(e.CodigoProduto)) {
        txt_produto->setText(QString::number(p.Codigo));
        EscolheCodigo(dtcboProduto, p.Codigo);
        lbl_unidade->setText(p.Unidade);
    }
    txt_preco_custo->setText(Format(e.PrecoCusto, kCustoEnt));
    // The second part of the mask is for negative quantities, which an adjustment may hold.
    txt_quantidade->setText(Format(e.Quantidade, QStringLiteral("###,##0.00;-###,##0.00")));
    txt_preco_total->setText(Format(e.TotalCusto, kValorEnt));
    msk_data_digitacao->setText(e.DataDigitacao.isValid() ? Format(e.DataDigitacao, kDataEnt) : QString());
    txt_observacao->setText(e.Observacao);
    // A shown line is read-only until HabilitaCampos opens the group again.
    frmDados->setEnabled(false);
    CarregaGrid();
    // A line saved: the next line of the same document is typed at once.
    NovoEmSeguida(novoEmSeguida_, this, cmd_novo);
}

void movimento_entrada_produto::HabilitaCampos(bool habilita, bool novo)
{
    // The group is enabled before any focus is set, because a disabled field cannot take it.
    frmDados->setEnabled(habilita);
    if (!habilita) return;
    // A change starts at the quantity. A new line starts at the product when its document already
    // has saved lines, at the code for an inventory and at the list for other types; the first
    // line of a document starts at the date.
    if (!novo) txt_quantidade->setFocus();
    else if (linhasGravadas_ > 0) (tipo() == EntradaInventario ? static_cast<QWidget*>(txt_produto) : dtcboProduto)->setFocus();
    else msk_data_entrada->setFocus();
}

bool movimento_entrada_produto::Localiza(const QDate& data, int produto, const QString& documento)
{
    // Read into a local first, so a failed search leaves the current line and its flag as they
    // were.
    cEntradaProduto e;
    if (!e.LocalizarCodigo(gEmpresa, data, produto, documento)) return false;
    atual_ = e;
    temAtual_ = true;
    return true;
}

bool movimento_entrada_produto::LocalizaRegistro(Movimento movimento)
{
    // The move works on a copy of the current line, the point it starts from; atual_ changes just
    // when a line was found.
    cEntradaProduto e = atual_;
    if (!MoveLinhaEstoque(e, movimento, gEmpresa, temAtual_, isVisible() && temAtual_, cmd_anterior, cmd_proximo)) return false;
    atual_ = e;
    temAtual_ = true;
    return true;
}

bool movimento_entrada_produto::RegistroAlteravel() const
{
    // A transfer cannot be changed here, whatever the user's level.
    if (!temAtual_ || atual_.TipoEntrada == EntradaTransferencia) return false;
    // At level 5 the line's company must lie between the two limits, both included.
    if (gNivelAcessoUsuario == 5) return atual_.Empresa >= gEmpresaInicial && atual_.Empresa <= gEmpresaFinal;
    return true;
}

QString movimento_entrada_produto::DescricaoRegistro() const
{
    // Built from the texts on the screen and not from atual_, so it describes the line as shown or
    // typed at the moment of the call.
    return QStringLiteral("Dt:") + msk_data_entrada->text() + QStringLiteral(" N.Doc:") + txt_numero_documento->text() +
           QStringLiteral(" Tp:") + cbo_tipo_entrada->currentText() + QStringLiteral(" Prod:") + txt_produto->text() +
           QStringLiteral(" Qtd:") + txt_quantidade->text() + QStringLiteral(" Vlr.Unit:") + txt_preco_custo->text();
}

// --- Fields ----------------------------------------------------------------------------------------

void movimento_entrada_produto::msk_data_entrada_GotFocus()
{
    // Fills in defaults just when the field holds no valid date, so going back to a typed date
    // does not reset it, the document or the type.
    if (!kvt::shell::DataDoCampo(msk_data_entrada).isValid()) {
        msk_data_entrada->setText(Format(gDataDef, kDataEnt));
        // The typing date starts again at the working date together with the entry date, and goes
        // into its field when the quantity is left.
        dataDigitacaoLembrada_ = gDataDef;
        if (lembrada_) txt_numero_documento->setText(lembrada_->documento);
        cbo_tipo_entrada->setCurrentIndex(0);
    }
    // Selects the day and month, the first five characters of dd/mm/yyyy, so typing replaces them
    // and leaves the year.
    msk_data_entrada->setSelection(0, 5);
}

void movimento_entrada_produto::msk_data_entrada_LostFocus()
{
    msk_data_entrada->setText(FormataData(msk_data_entrada->text().trimmed()));
}

void movimento_entrada_produto::msk_data_digitacao_LostFocus()
{
    msk_data_digitacao->setText(FormataData(msk_data_digitacao->text().trimmed()));
    const QDate d = kvt::shell::DataDoCampo(msk_data_digitacao);
    // A valid date typed here is reused for the following lines; an invalid one leaves the
    // remembered date alone.
    if (d.isValid()) dataDigitacaoLembrada_ = d;
}

void movimento_entrada_produto::txt_produto_KeyPress(int& k) { TeclaDoNumero(k, dtcboProduto); }

bool movimento_entrada_produto::ExisteRegistro()
{
    // Searches by the same four values that identify a stored line. It reads the product from
    // txt_produto, so that field must hold the code before the call.
    cEntradaProduto e;
    return e.LocalizarCodigo(gEmpresa, kvt::shell::DataDoCampo(msk_data_entrada), txt_produto->text().trimmed().toInt(),
                             txt_numero_documento->text().trimmed());
}

// Common check for the code field and the list. It returns true with the list, unit and cost
// filled and the focus on the field given; on a refusal it returns false with the focus on the
// product code.
bool movimento_entrada_produto::ConfereProduto(int codigo, QWidget* seguinte)
{
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Produto não cadastrado."), ui::vbInformation, kAtencaoEnt);
        txt_produto->setFocus();
        return false;
    }
    // Written before the duplicate test, since ExisteRegistro reads this field and a product
    // picked in the list has not filled it yet.
    txt_produto->setText(QString::number(codigo));
    // Tested for a new line alone: on a change the search would find the very line being changed.
    if (estado() == Estado::Incluindo && ExisteRegistro()) {
        ui::MsgBox(QStringLiteral("Já existe movimento com este produto.\n\nMude o produto informado."), ui::vbInformation,
                   QStringLiteral("Duplicidade de Registro!"));
        txt_produto->clear();
        dtcboProduto->setCurrentIndex(-1);
        dtcboProduto->setEditText(QString());
        lbl_unidade->clear();
        txt_produto->setFocus();
        return false;
    }
    EscolheCodigo(dtcboProduto, codigo);
    lbl_unidade->setText(p.Unidade);
    // Replaces whatever cost was on the screen, so the callers avoid checking a product again when
    // it has not changed.
    txt_preco_custo->setText(Format(p.PrecoCusto, kCustoEnt));
    seguinte->setFocus();
    return true;
}

void movimento_entrada_produto::txt_produto_LostFocus()
{
    if (!editando()) return;
    QString texto = txt_produto->text().trimmed();
    // Tested as a 64-bit number because a 13-digit bar code does not fit an int; the int is taken
    // after CodigoDeBarraNoCampo has accepted the text. Empty text, letters and zero end here.
    if (texto.toLongLong() <= 0) return;
    if (!CodigoDeBarraNoCampo(txt_produto, texto)) return;
    const int codigo = texto.toInt();
    // The same code with its unit already shown was checked before. Checking again would overwrite
    // a cost the user has typed and move the focus.
    if (codigo == CodigoDaLista(dtcboProduto) && !lbl_unidade->text().isEmpty()) return;
    ConfereProduto(codigo, txt_quantidade);
}

void movimento_entrada_produto::dtcboProduto_LostFocus()
{
    // Typed text that matches no entry has no index and is left for ValidaCampos to refuse.
    if (!editando() || dtcboProduto->currentIndex() < 0) return;
    const int codigo = CodigoDaLista(dtcboProduto);
    if (txt_produto->text().trimmed().toInt() == codigo && !lbl_unidade->text().isEmpty()) return;
    ConfereProduto(codigo, tipo() == EntradaInventario ? txt_quantidade : txt_preco_custo);
}

void movimento_entrada_produto::txt_preco_custo_KeyPress(int& k) { TeclaValorLinha(k, txt_quantidade, false); }

void movimento_entrada_produto::txt_preco_custo_LostFocus()
{
    // Text that does not read as a value stays as typed, without a message; ValidaCampos refuses
    // it on saving.
    if (const auto v = kvt::shell::ValorDaCaixa(txt_preco_custo, 4)) txt_preco_custo->setText(Format(*v, kCustoEnt));
}

void movimento_entrada_produto::txt_quantidade_KeyPress(int& k)
{
    TeclaValorLinha(k, tipo() == EntradaInventario ? static_cast<QWidget*>(cmd_ok) : txt_preco_total, true);
}

void movimento_entrada_produto::txt_quantidade_LostFocus()
{
    const auto q = kvt::shell::ValorDaCaixa(txt_quantidade, 2, true);
    if (!q) return;
    txt_quantidade->setText(Format(*q, kValorEnt));
    // An unreadable cost counts as 0, which makes the total 0.00.
    const Currency custo = kvt::shell::ValorDaCaixa(txt_preco_custo, 4).value_or(Currency());
    // Halves are rounded away from zero: a cost of 2.1050 times 3.00 is 6.3150 and gives 6.32.
    // This replaces a total typed earlier.
    txt_preco_total->setText(Format((custo * *q).round(2, kvt::Rounding::HalfAwayFromZero), kValorEnt));
    // LimpaCampos empties the typing date for each new line; it is filled again here from the last
    // one used.
    if (dataDigitacaoLembrada_.isValid()) msk_data_digitacao->setText(Format(dataDigitacaoLembrada_, kDataEnt));
}

void movimento_entrada_produto::txt_preco_total_KeyPress(int& k) { TeclaValorLinha(k, cmd_ok, true); }

void movimento_entrada_produto::txt_preco_total_LostFocus()
{
    const auto t = kvt::shell::ValorDaCaixa(txt_preco_total, 2, true);
    if (!t) return;
    txt_preco_total->setText(Format(*t, kValorEnt));
    const Currency q = kvt::shell::ValorDaCaixa(txt_quantidade, 2, true).value_or(Currency());
    // Works the other way round from the quantity: a total of 10.00 for 4.00 units sets the cost
    // to 2.5000. Both must be above zero, which avoids a division by zero and leaves the cost
    // alone for negative adjustments.
    if (q > Currency() && *t > Currency()) txt_preco_custo->setText(Format(*t / q, kCustoEnt));
}

// --- Saving ----------------------------------------------------------------------------------------

cEntradaProduto movimento_entrada_produto::LinhaDigitada() const
{
    // An alter keeps what the screen does not show.
    cEntradaProduto e = estado() == Estado::Alterando ? atual_ : cEntradaProduto();
    // Used for the cost question and again for the writing, so both see the same values. Boxes
    // that cannot be read become zero here, which is why ValidaCampos has to come first.
    e.Empresa = gEmpresa;
    e.DataEntrada = kvt::shell::DataDoCampo(msk_data_entrada);
    e.CodigoProduto = CodigoDaLista(dtcboProduto);
    e.NumeroDocumento = txt_numero_documento->text().trimmed();
    e.TipoEntrada = tipo();
    e.PrecoCusto = kvt::shell::ValorDaCaixa(txt_preco_custo, 4).value_or(Currency());
    e.Quantidade = kvt::shell::ValorDaCaixa(txt_quantidade, 2, true).value_or(Currency());
    e.TotalCusto = kvt::shell::ValorDaCaixa(txt_preco_total, 2, true).value_or(Currency());
    e.CodigoFornecedor = CodigoDaLista(dtcbo_fornecedor);
    e.DataDigitacao = kvt::shell::DataDoCampo(msk_data_digitacao);
    e.Observacao = txt_observacao->text();
    e.CFOP = CfopDigitado(txt_cfop->text());
    e.Modelo = txt_modelo->text().trimmed();
    e.Serie = txt_serie->text().trimmed().toUpper();
    // The user saving now, also on a change, in place of the one carried over from the stored
    // line.
    e.CodigoUsuario = gUsuario;
    // Both cost fields are kept equal, on new and changed lines alike.
    e.PrecoCustoUnitario = e.PrecoCusto;
    e.SubEstoque = 1;
    return e;
}

// Checks in a fixed order and stops at the first failure, with one message and the focus on the
// field concerned.
bool movimento_entrada_produto::ValidaCampos()
{
    const int t = tipo();
    // Normal entries and transfers need a quantity and total above zero. For an adjustment or an
    // inventory any readable value passes, zero included.
    const bool positivos = t == EntradaNormal || t == EntradaTransferencia;
    const auto custo = kvt::shell::ValorDaCaixa(txt_preco_custo, 4);
    const auto quantidade = kvt::shell::ValorDaCaixa(txt_quantidade, 2, true);
    const auto total = kvt::shell::ValorDaCaixa(txt_preco_total, 2, true);
    auto falha = [](const char* mensagem, QWidget* campo) {
        ui::MsgBox(QString::fromUtf8(mensagem), ui::vbInformation, kAtencaoEnt);
        campo->setFocus();
        return false;
    };
    if (!kvt::shell::DataDoCampo(msk_data_entrada).isValid()) return falha("Informe a data da entrada.", msk_data_entrada);
    if (txt_numero_documento->text().trimmed().isEmpty()) return falha("Informe o número do documento.", txt_numero_documento);
    if (t <= 0) return falha("Escolha o tipo da entrada.", cbo_tipo_entrada);
    if (CodigoDaLista(dtcbo_fornecedor) <= 0) return falha("Selecione o fornecedor.", dtcbo_fornecedor);
    // Tests the chosen entry and not the text, so a name typed without a match is refused.
    if (dtcboProduto->currentIndex() < 0) return falha("Escolha o produto.", dtcboProduto);
    // Required for all types, inventory included, although Enter skips the field there: the
    // product's registered cost must have filled it.
    if (!custo || *custo <= Currency()) return falha("Informe o preço de custo.", txt_preco_custo);
    if (!quantidade || (positivos && *quantidade <= Currency())) return falha("Informe a quantidade.", txt_quantidade);
    if (!total || (positivos && *total <= Currency())) return falha("Informe o preço total de custo.", txt_preco_total);
    if (!kvt::shell::DataDoCampo(msk_data_digitacao).isValid()) return falha("Informe a data da digitação.", msk_data_digitacao);
    // A supplier's invoice names its CFOP, model and series, as the tax files declare them.
    if (t == EntradaNormal) {
        if (CfopDigitado(txt_cfop->text()).isEmpty()) return falha("Informe o CFOP da Nota Fiscal (4 dígitos).", txt_cfop);
        const QString modelo = txt_modelo->text().trimmed();
        // Starts false for an empty model and turns false at the first character that is not a
        // digit: "55" passes, "5A" does not.
        bool modeloOk = !modelo.isEmpty();
        for (QChar c : modelo) modeloOk = modeloOk && c >= u'0' && c <= u'9';
        if (!modeloOk) return falha("Informe o Modelo da Nota Fiscal.", txt_modelo);
        if (txt_serie->text().trimmed().isEmpty()) return falha("Informe a série da Nota Fiscal.", txt_serie);
    }
    return true;
}

bool movimento_entrada_produto::VerificaLiberacaoDigitacao2()
{
    // The restriction is for level 5 and type 4 together; all other combinations pass.
    if (gNivelAcessoUsuario != 5 || tipo() != EntradaTransferencia) return true;
    ui::MsgBox(QStringLiteral("O tipo de entrada não pode ser 4."), ui::vbInformation, QStringLiteral("Digitação Não Autorizada!"));
    cbo_tipo_entrada->setFocus();
    return false;
}

Verificacao movimento_entrada_produto::VerificaCampos()
{
    // A Yes given for an earlier attempt must not change the cost in this one.
    novoCusto_.reset();
    // Ok by its key: the field left first, so its own rules (the total, the typing date) run.
    if (focusWidget() != cmd_ok) cmd_ok->setFocus();
    // The failed check has already shown its message and set the focus, so no field is passed on.
    if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return Verificacao::recusa(nullptr);
    // The cost offer is asked before the transaction opens; a Yes is written inside it.
    const cEntradaProduto e = LinhaDigitada();
    cProduto p;
    // Asked when the product is found and its cost differs from the typed one. No is the default
    // button, so a plain Enter leaves the product as it is.
    if (p.LocalizarCodigo(e.CodigoProduto) && p.PrecoCusto != e.PrecoCusto) {
        const QString mascara = QStringLiteral("###,###,##0.0000");
        if (ui::MsgBox(QStringLiteral("O preço de custo informado nesta nota é: ") + Format(e.PrecoCusto, mascara) +
                           QStringLiteral("\n\r\nE o preço de custo no cadastro do produto é: ") + Format(p.PrecoCusto, mascara) +
                           QStringLiteral("\n\r\nDeseja alterar o preço de custo no cadastro de produtos?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Alteração de Preço de Custo")) ==
            ui::vbYes)
            novoCusto_ = e.PrecoCusto;
    }
    return Verificacao::ok();
}

bool movimento_entrada_produto::GravaRegistro(bool novo)
{
    cEntradaProduto e = LinhaDigitada();
    // Stays empty for a new line, which has no earlier stock movement to give back.
    std::optional<ChaveEntrada> antiga;
    if (!novo) {
        // A change starts from the line as stored: one changed or deleted at another workstation
        // since it was shown is refused, and the stock gives back what the stored line moved.
        cEntradaProduto gravado;
        if (!ConfereGravado(gravado, atual_)) return false;
        // Taken before the edits are applied, because date, product and document are part of the
        // key and may be what was changed. Taken later, it would point to the new line instead of
        // the stored one.
        antiga = ChaveEntrada::de(gravado);
        gravado.AplicaEdicoes(atual_, e);
        e = gravado;
    }
    // A false result means the product's new cost was not accepted. It is kept in a flag for
    // DepoisDeGravar to report.
    custoRecusado_ = !GravaEntradaProduto(e, antiga, novoCusto_);
    atual_ = e;
    temAtual_ = true;
    if (novo) {
        // From here on LimpaCampos keeps the document's fields, and MostraRegistro uses the flag
        // to start the next line.
        ++linhasGravadas_;
        novoEmSeguida_ = true;
    }
    return true;
}

void movimento_entrada_produto::DepoisDeGravar(bool novo)
{
    if (custoRecusado_)
        ui::MsgBox(QStringLiteral("Não foi possível alterar o produto!"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
    // Cleared once told, so the next save does not repeat the message.
    custoRecusado_ = false;
    TelaCadastro::DepoisDeGravar(novo);
}

bool movimento_entrada_produto::ConfirmaExclusao() { return ConfirmaExclusaoLinha(txt_produto); }

bool movimento_entrada_produto::ExcluiRegistro()
{
    cEntradaProduto gravado;
    // The line is compared with what is stored before anything is deleted, and the deletion uses
    // the stored line's key. A mismatch returns false and deletes nothing.
    if (!ConfereGravado(gravado, atual_)) return false;
    ExcluiEntradaProduto(ChaveEntrada::de(gravado));
    return true;
}

bool movimento_entrada_produto::LocalizaDepoisDeExcluir()
{
    if (UltimaLinhaDepoisDeExcluir(atual_, temAtual_, gEmpresa)) return true;
    // Set to 0 before LimpaCampos, which would otherwise keep the fields of a document that has no
    // line left to show.
    linhasGravadas_ = 0;
    LimpaCampos();
    CarregaGrid();
    return false;
}

bool movimento_entrada_produto::PesquisaRegistro()
{
    // Emptied before the search opens, so that a value left by an earlier use is not taken for a
    // choice made now.
    gString.clear();
    {
        // The block destroys the search window before its result is read.
        consulta_movimento_entrada_produto consulta(this);
        ui::ShowModal(&consulta);
    }
    const auto l = LinhaDaConsulta();
    if (!l) return false;
    if (!Localiza(l->data, l->produto, l->documento)) {
        ui::MsgBox(QStringLiteral("Não foi possível localizar o registro!"), ui::vbInformation, kIntegridadeEnt);
        return false;
    }
    return true;
}

void movimento_entrada_produto::grid_oleo_DblClick()
{
    // During an edit, loading another line would overwrite what is being typed.
    if (editando()) return;
    // Remembered before the line is shown, because reloading the grid selects its last row; the
    // clicked row is selected again afterwards.
    const int r = grid_oleo->currentRow();
    const auto l = LinhaDaGrade(grid_oleo);
    if (!l || !Localiza(l->data, l->produto, l->documento)) return;
    registroCarregado(true);
    grid_oleo->setCurrentCell(r, 0);
    if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
}

void movimento_entrada_produto::Form_Unload(int& cancel)
{
    TelaCadastro::Form_Unload(cancel);
    // KvtNet, which asked for this screen, waits for its end.
    GravaRetornoFim();
}

void movimento_entrada_produto::grid_oleo_KeyPress(int& k)
{
    // Enter on a row does the same as a double click, and the key is consumed first so that it has
    // no further effect.
    if (k != 13) return;
    k = 0;
    grid_oleo_DblClick();
}

}  // namespace kvt::stock
