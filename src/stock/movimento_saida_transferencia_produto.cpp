/*
 * Drives the entry screen for products sent from the current company to another one, one product
 * per line. Typed values pass from the field handlers through ConfereProduto and ValidaCampos into
 * LinhaDigitada, and GravaRegistro hands the result to the routine that stores the transfer. The
 * line on display lives in atual_ and counts only while temAtual_ is true, while lembrada_ holds
 * the key whose whole document CarregaGrid lists. After a new line is saved, linhasGravadas_ makes
 * LimpaCampos keep the date, document and company for the next product. A change of gEmpresa
 * resets this state in Form_Activate before any line of the new company is looked up.
 */
#include "stock/movimento_saida_transferencia_produto.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "stock/consulta_movimento_produto.h"
#include "stock/linhas_estoque.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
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

const QString kAtencaoTr = QStringLiteral("Atenção!");
const QString kIntegridadeTr = QStringLiteral("Erro de Integridade!");
const QString kValorTr = QStringLiteral("###,##0.00");
const QString kDataTr = QStringLiteral("dd/mm/yyyy");
const QString kObservacaoTr = QStringLiteral("Transferência de Produto");

// Cells are filled by position, so the order here must stay the same as that of the textos array
// in CarregaGrid, which in turn follows the columns of its SELECT.
const ColunaLinhaEstoque kColunasTr[] = {
    {"Data da Transferência", 10, Qt::AlignCenter},
    {"Número do Documento", 8, Qt::AlignRight | Qt::AlignVCenter},
    {"Produto", 25, Qt::AlignLeft | Qt::AlignVCenter},
    {"Preço de Custo", 9, Qt::AlignRight | Qt::AlignVCenter},
    {"Quantidade", 10, Qt::AlignRight | Qt::AlignVCenter},
    {"Entrou na Empresa", 25, Qt::AlignLeft | Qt::AlignVCenter},
    {"Data da Digitacao", 10, Qt::AlignCenter},
    {"Observação", 20, Qt::AlignLeft | Qt::AlignVCenter},
    {"Código do Produto", 7, Qt::AlignRight | Qt::AlignVCenter},
};

}  // namespace

// The fields must exist before eventos() wires them and before CarregaListas fills the lists. The
// wiring holds the widget pointers themselves, so a field replaced later would lose its handlers.
movimento_saida_transferencia_produto::movimento_saida_transferencia_produto(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_saida_transferencia_produto"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Saida de Transferência de Produtos"));
    // This screen keeps no audit trail.
    setGravaAuditoria(false);
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    using kvt::shell::Campo;
    msk_data_transferencia = Campo(frmDados, "msk_data_transferencia");
    txt_numero_documento = Campo(frmDados, "txt_numero_documento");
    // The lists accept typing, but NoInsert keeps typed text from becoming an item. An index of -1
    // therefore means that nothing from the database is chosen, which ValidaCampos relies on.
    auto lista = [this](const char* nome) {
        auto* c = new QComboBox(frmDados);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    dbcbo_empresa = lista("dbcbo_empresa");
    txt_produto = Campo(frmDados, "txt_produto");
    dbcbo_produto = lista("dbcbo_produto");
    lbl_unidade = new QLabel(frmDados);
    lbl_unidade->setObjectName(QStringLiteral("lbl_unidade"));
    txt_preco_custo = Campo(frmDados, "txt_preco_custo");
    txt_quantidade = Campo(frmDados, "txt_quantidade");
    lbl_total = new QLabel(frmDados);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kvt::shell::RotuloDeValor(lbl_unidade, QStringLiteral("WWWWWW"));
    kvt::shell::RotuloDeValor(lbl_total, QStringLiteral("9.999.999,99"));
    msk_data_digitacao = Campo(frmDados, "msk_data_digitacao");
    txt_observacao = Campo(frmDados, "txt_observacao");
    // Ten characters are the length of a date in the dd/mm/yyyy form of kDataTr.
    for (QLineEdit* c : {msk_data_transferencia, msk_data_digitacao}) c->setMaxLength(10);
    for (QLineEdit* c : {txt_preco_custo, txt_quantidade}) c->setAlignment(Qt::AlignRight);
    txt_produto->setMaximumWidth(120);

    auto* g = new QGridLayout(frmDados);
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha, int coluna, int largura = 1) {
        CampoRotulado(g, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("Data da transferência"), msk_data_transferencia, 0, 0);
    rotulo(QStringLiteral("Numero do documento"), txt_numero_documento, 0, 2);
    rotulo(QStringLiteral("&Empresa"), dbcbo_empresa, 1, 0, 3);
    rotulo(QStringLiteral("P&roduto"), txt_produto, 2, 0);
    g->addWidget(dbcbo_produto, 2, 2, 1, 2);
    rotulo(QStringLiteral("Unidade"), lbl_unidade, 2, 4);
    rotulo(QStringLiteral("&Preço de Custo"), txt_preco_custo, 3, 0);
    rotulo(QStringLiteral("&Quantidade"), txt_quantidade, 3, 2);
    rotulo(QStringLiteral("Total da Entrada"), lbl_total, 3, 4);
    rotulo(QStringLiteral("Data da digitação"), msk_data_digitacao, 4, 0);
    rotulo(QStringLiteral("Observação"), txt_observacao, 4, 2, 3);

    TDBGrid1 = GradeLinhasEstoque(this, "TDBGrid1");
    areaCampos()->addWidget(frmDados);
    areaCampos()->addWidget(TDBGrid1);
    LimpaGrid();

    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data_transferencia, [this] { msk_data_transferencia_GotFocus(); })
        .lostFocus(msk_data_transferencia, [this] { msk_data_transferencia_LostFocus(); })
        .lostFocus(msk_data_digitacao, [this] { msk_data_digitacao_LostFocus(); })
        .keyPress(txt_numero_documento, [this](int& k) { txt_numero_documento_KeyPress(k); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .lostFocus(dbcbo_produto, [this] { dbcbo_produto_LostFocus(); })
        .keyPress(txt_preco_custo, [this](int& k) { txt_preco_custo_KeyPress(k); })
        .lostFocus(txt_preco_custo, [this] { txt_preco_custo_LostFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .dblClick(TDBGrid1, [this] { TDBGrid1_DblClick(); })
        .keyPress(TDBGrid1, [this](int& k) { TDBGrid1_KeyPress(k); });
    // Moves the focus on Enter (13) and clears the key so it is not handled further. The inner
    // handler outlives this constructor, so it takes the target by value; a reference to para
    // would dangle.
    auto enter = [this](QWidget* de, QWidget* para) {
        eventos().keyPress(de, [para](int& k) {
            if (k != 13) return;
            k = 0;
            para->setFocus();
        });
    };
    // The number, product, cost and quantity fields are absent as sources here because they have
    // KeyPress handlers of their own, which name the next field.
    enter(msk_data_transferencia, txt_numero_documento);
    enter(dbcbo_empresa, dbcbo_produto);
    // Goes past the cost field, because leaving the product list runs ConfereProduto, which fills
    // in the cost from the product record. The cost can still be reached and changed by hand.
    enter(dbcbo_produto, txt_quantidade);
    enter(msk_data_digitacao, txt_observacao);
    enter(txt_observacao, cmd_ok);
    // Selecting the whole content lets the first key typed replace the old value instead of being
    // added to it.
    for (QLineEdit* c : {txt_numero_documento, txt_preco_custo, txt_quantidade})
        eventos().gotFocus(c, [c] { c->selectAll(); });
    CarregaListas();
}

// The current company is left out of the destination list, so the list depends on gEmpresa and has
// to be loaded again when that changes. Products are ordered by name because the code has its own
// field.
void movimento_saida_transferencia_produto::CarregaListas()
{
    EncheListaCodigoNome(dbcbo_empresa, QStringLiteral("SELECT Codigo, Nome FROM Empresas WHERE Codigo <> ? ORDER BY Codigo"),
                         {gEmpresa});
    EncheListaCodigoNome(dbcbo_produto, QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome"));
}

// Activation also happens when the user merely comes back to the window, so nothing is touched
// while the company is the same and a half-typed line survives. The first activation does the full
// load because empresaAtivada_ starts at -1.
void movimento_saida_transferencia_produto::Form_Activate()
{
    if (empresaAtivada_ == gEmpresa) return;
    empresaAtivada_ = gEmpresa;
    // The reset has to come before the search and the clearing below: a count of 0 lets
    // LimpaCampos empty the header fields too, and temAtual_ false keeps LocalizaRegistro from
    // treating the other company's line as its starting point.
    linhasGravadas_ = 0;
    lembrada_.reset();
    temAtual_ = false;
    CarregaListas();
    // An edit under way belongs to the company just left, so it is dropped rather than saved under
    // the new one.
    if (editando()) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        // A company with no transfers gets empty fields, and CarregaGrid then runs without a
        // remembered key.
        LimpaCampos();
        registroCarregado(false);
        CarregaGrid();
    }
    cmd_novo->setFocus();
}

void movimento_saida_transferencia_produto::LimpaGrid() { LimpaGradeLinhasEstoque(TDBGrid1, kColunasTr, 0); }

// Lists the lines that share the date and document number of the remembered line, so the grid
// shows the document around the current product. Without a remembered line it asks for document 0
// on gDataDef; ValidaCampos demands a number above 0, so lines saved through this screen do not
// match.
void movimento_saida_transferencia_produto::CarregaGrid()
{
    LimpaGrid();
    const QDate data = lembrada_ ? lembrada_->data : gDataDef;
    const int documento = lembrada_ ? lembrada_->documento : 0;
    // The LEFT JOINs keep a transfer in the grid when its product or company record no longer
    // exists; only the name comes back null.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT t.[Data da Transferencia], t.[Numero do Documento], p.Nome, t.[Preco de Custo], t.Quantidade,"
                       " e.Nome, t.[Data da Digitacao], t.Observacao, t.[Codigo do Produto2]"
                       " FROM (Saida_Transferencia_Produto t LEFT JOIN Produto p ON p.Codigo = t.[Codigo do Produto2])"
                       " LEFT JOIN Empresas e ON e.Codigo = t.[Entrou na Empresa]"
                       " WHERE t.Empresa = ? AND t.[Data da Transferencia] = ? AND t.[Numero do Documento] = ?"
                       " ORDER BY t.[Data da Transferencia], t.[Codigo do Produto2], t.[Numero do Documento]"),
        {gEmpresa, data, documento});
    TDBGrid1->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        // A null date becomes an empty cell instead of being formatted as a date.
        auto dataCel = [&](int c) { return rs.at(r, c).isNull() ? QString() : Format(rs.at(r, c).toDate(), kDataTr); };
        auto valor = [&](int c) { return Format(rs.at(r, c).toCurrency(), QStringLiteral("###,###,##0.00")); };
        const QString textos[] = {dataCel(0), rs.at(r, 1).toString(), rs.at(r, 2).toString(), valor(3), valor(4),
                                  rs.at(r, 5).toString(), dataCel(6), rs.at(r, 7).toString(), rs.at(r, 8).toString()};
        PreencheLinhaGrade(TDBGrid1, r, kColunasTr, textos);
    }
    kvt::shell::AjustaGrade(TDBGrid1);
    // The query fixes date and document, so the ordering comes down to the product code and the
    // last row is the highest code of the document.
    if (rs.count() > 0) TDBGrid1->setCurrentCell(rs.count() - 1, 0);
}

// Clears in two stages. The product part is emptied each time; the date, document number and
// company go only while no line has been saved in this run. After product 12 is saved on document
// 50, the next product can be typed straight away and still belongs to document 50.
void movimento_saida_transferencia_produto::LimpaCampos()
{
    for (QLineEdit* c : {txt_produto, txt_preco_custo, txt_quantidade, msk_data_digitacao}) c->clear();
    // When the index is already -1, setting it again changes nothing, so text typed without a
    // match would stay in the list. The separate setEditText removes it.
    dbcbo_produto->setCurrentIndex(-1);
    dbcbo_produto->setEditText(QString());
    lbl_unidade->clear();
    lbl_total->clear();
    txt_observacao->setText(kObservacaoTr);
    if (linhasGravadas_ > 0) return;
    msk_data_transferencia->clear();
    txt_numero_documento->clear();
    dbcbo_empresa->setCurrentIndex(-1);
    dbcbo_empresa->setEditText(QString());
}

// Copies atual_ to the fields, locks them and refreshes the grid. The key is remembered first
// because CarregaGrid selects the document by lembrada_, and the entry date is remembered so that
// txt_quantidade_LostFocus puts back this line's own date during a change.
void movimento_saida_transferencia_produto::MostraRegistro()
{
    if (!temAtual_) return;
    const cSaidaTransferenciaProduto& t = atual_;
    lembrada_ = ChaveTransferencia::de(t);
    dataDigitacaoLembrada_ = t.DataDigitacao;
    msk_data_transferencia->setText(Format(t.DataTransferencia, kDataTr));
    txt_numero_documento->setText(QString::number(t.NumeroDocumento));
    EscolheCodigo(dbcbo_empresa, t.EntrouNaEmpresa);
    // Emptied before the lookup, so a line whose product is no longer found shows blanks and not
    // the product of the line displayed before.
    txt_produto->clear();
    dbcbo_produto->setCurrentIndex(-1);
    lbl_unidade->clear();
    cProduto p;
    if (p.LocalizarCodigo(t.CodigoProduto2)) {
        txt_produto->setText(QString::number(p.Codigo));
        EscolheCodigo(dbcbo_produto, p.Codigo);
        lbl_unidade->setText(p.Unidade);
    }
    txt_preco_custo->setText(Format(t.PrecoCusto, kValorTr));
    txt_quantidade->setText(Format(t.Quantidade, kValorTr));
    // The product is rounded to cents with halves going away from zero: 0.25 times 0.50 is 0.125
    // and shows as 0.13. txt_quantidade_LostFocus must use the same rule, or the total would
    // change just by passing through the field.
    lbl_total->setText(Format((t.PrecoCusto * t.Quantidade).round(2, kvt::Rounding::HalfAwayFromZero), kValorTr));
    msk_data_digitacao->setText(t.DataDigitacao.isValid() ? Format(t.DataDigitacao, kDataTr) : QString());
    txt_observacao->setText(t.Observacao);
    frmDados->setEnabled(false);
    CarregaGrid();
    // Looks for the counterpart of this transfer under the receiving company, with the same date
    // and product and the document number in the form entry lines use. A missing counterpart is
    // only reported; the transfer stays on display.
    cEntradaProduto e;
    if (!e.LocalizarCodigo(t.EntrouNaEmpresa, t.DataTransferencia, t.CodigoProduto2,
                           DocumentoEntradaTransferencia(t.NumeroDocumento)))
        ui::MsgBox(QStringLiteral("Não foi possível localizar registro de entrada."), ui::vbInformation, kIntegridadeTr);
    // GravaRegistro raises this flag after a new line and not after a change, so only an insertion
    // asks for another one to follow.
    NovoEmSeguida(novoEmSeguida_, this, cmd_novo);
}

// Chooses where typing starts. A change goes to the quantity; a new line goes to the product if
// earlier lines left the date, document and company filled in, and otherwise to the transfer date.
void movimento_saida_transferencia_produto::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    if (!habilita) return;
    if (!novo) txt_quantidade->setFocus();
    else if (linhasGravadas_ > 0) txt_produto->setFocus();
    else msk_data_transferencia->setFocus();
}

// Reads into a local record first, so a failed search leaves atual_ and temAtual_ as they were and
// the line on display stays current.
bool movimento_saida_transferencia_produto::Localiza(const QDate& data, int produto, int documento)
{
    cSaidaTransferenciaProduto t;
    if (!t.LocalizarCodigo(gEmpresa, data, produto, documento)) return false;
    atual_ = t;
    temAtual_ = true;
    return true;
}

// Moves on a copy for the same reason as Localiza: when there is no line in that direction, atual_
// keeps its value. The move is made within gEmpresa.
bool movimento_saida_transferencia_produto::LocalizaRegistro(Movimento movimento)
{
    cSaidaTransferenciaProduto t = atual_;
    if (!MoveLinhaEstoque(t, movimento, gEmpresa, temAtual_, isVisible() && temAtual_, cmd_anterior, cmd_proximo)) return false;
    atual_ = t;
    temAtual_ = true;
    return true;
}

// Users of access level 5 may alter a line only if both its company and its transfer date lie
// inside their ranges, limits included. Other levels may alter any loaded line, and with no line
// loaded the answer is no.
bool movimento_saida_transferencia_produto::RegistroAlteravel() const
{
    if (!temAtual_) return false;
    if (gNivelAcessoUsuario != 5) return true;
    return atual_.Empresa >= gEmpresaInicial && atual_.Empresa <= gEmpresaFinal && atual_.DataTransferencia >= gDataInicial &&
           atual_.DataTransferencia <= gDataFinal;
}

// --- Fields ----------------------------------------------------------------------------------------

void movimento_saida_transferencia_produto::msk_data_transferencia_GotFocus()
{
    // An empty or invalid date is replaced by the default date, which also becomes the entry date
    // suggested later. A valid date is kept, so the header left by LimpaCampos for the next
    // product is not overwritten.
    if (!kvt::shell::DataDoCampo(msk_data_transferencia).isValid()) {
        msk_data_transferencia->setText(Format(gDataDef, kDataTr));
        dataDigitacaoLembrada_ = gDataDef;
    }
    // Selects dd/mm only, so that typing replaces the day and month and leaves the year.
    msk_data_transferencia->setSelection(0, 5);
}

void movimento_saida_transferencia_produto::msk_data_transferencia_LostFocus()
{
    msk_data_transferencia->setText(FormataData(msk_data_transferencia->text().trimmed()));
}

// A valid entry date is remembered for the lines that follow; an invalid one leaves the earlier
// suggestion in place.
void movimento_saida_transferencia_produto::msk_data_digitacao_LostFocus()
{
    msk_data_digitacao->setText(FormataData(msk_data_digitacao->text().trimmed()));
    const QDate d = kvt::shell::DataDoCampo(msk_data_digitacao);
    if (d.isValid()) dataDigitacaoLembrada_ = d;
}

void movimento_saida_transferencia_produto::txt_numero_documento_KeyPress(int& k) { TeclaDoNumero(k, dbcbo_empresa); }

void movimento_saida_transferencia_produto::txt_produto_KeyPress(int& k) { TeclaDoNumero(k, dbcbo_produto); }

// Tests the full key of a transfer line: company, date, product and document. It reads the product
// from txt_produto, so ConfereProduto has to write the code there first. Text that is not a number
// counts as 0.
bool movimento_saida_transferencia_produto::ExisteRegistro()
{
    cSaidaTransferenciaProduto t;
    return t.LocalizarCodigo(gEmpresa, kvt::shell::DataDoCampo(msk_data_transferencia), txt_produto->text().trimmed().toInt(),
                             txt_numero_documento->text().trimmed().toInt());
}

// Makes the same test on the receiving side. The answer holds for the company chosen in the list
// at that moment, together with the date and document in the fields.
bool movimento_saida_transferencia_produto::ExisteRegistroEntrada()
{
    // The number as the receiving entry line stores it: "007" finds "7".
    cEntradaProduto e;
    return e.LocalizarCodigo(CodigoDaLista(dbcbo_empresa), kvt::shell::DataDoCampo(msk_data_transferencia),
                             txt_produto->text().trimmed().toInt(),
                             DocumentoEntradaTransferencia(txt_numero_documento->text().trimmed().toInt()));
}

// Takes a code from either the product field or the product list, checks it and brings both into
// agreement, along with unit and cost. On refusal it tells the user, returns the focus to the
// product field and gives false.
bool movimento_saida_transferencia_produto::ConfereProduto(int codigo)
{
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Produto não cadastrado."), ui::vbInformation, kAtencaoTr);
        txt_produto->setFocus();
        return false;
    }
    // Has to come before the duplicate checks, which read the code from this field and would
    // otherwise test the previous product when the choice was made in the list.
    txt_produto->setText(QString::number(codigo));
    // Only a new line is tested for duplicates; a line being changed would find itself in the
    // table.
    if (estado() == Estado::Incluindo) {
        const QString mude = QStringLiteral("\n\nMude o produto informado.");
        const QString titulo = QStringLiteral("Duplicidade de Registro!");
        const bool transferencia = ExisteRegistro();
        if (transferencia)
            ui::MsgBox(QStringLiteral("Já existe movimento de transferência com este produto.") + mude, ui::vbInformation, titulo);
        // Runs even when the transfer was already found, so the user hears about both duplicates
        // before the product is cleared.
        const bool entrada = ExisteRegistroEntrada();
        if (entrada) ui::MsgBox(QStringLiteral("Já existe movimento de entrada com este produto.") + mude, ui::vbInformation, titulo);
        if (transferencia || entrada) {
            txt_produto->clear();
            dbcbo_produto->setCurrentIndex(-1);
            dbcbo_produto->setEditText(QString());
            lbl_unidade->clear();
            txt_produto->setFocus();
            return false;
        }
    }
    EscolheCodigo(dbcbo_produto, codigo);
    lbl_unidade->setText(p.Unidade);
    // Replaces whatever cost was there with the one in the product record. The two LostFocus
    // handlers avoid calling this method for an unchanged product so that a cost typed by hand is
    // not lost.
    txt_preco_custo->setText(Format(p.PrecoCusto, kValorTr));
    txt_quantidade->setFocus();
    return true;
}

void movimento_saida_transferencia_produto::txt_produto_LostFocus()
{
    if (!editando()) return;
    const int codigo = txt_produto->text().trimmed().toInt();
    if (codigo <= 0) return;
    // A matching list choice with a unit shown means this product was already accepted. If its
    // cost was lowered by hand from 10.00 to 9.50, passing through the field again leaves 9.50.
    if (codigo == CodigoDaLista(dbcbo_produto) && !lbl_unidade->text().isEmpty()) return;
    ConfereProduto(codigo);
}

// Mirrors txt_produto_LostFocus for a choice made by name. Text that matches no item leaves the
// index at -1 and is ignored here; ValidaCampos refuses it on saving.
void movimento_saida_transferencia_produto::dbcbo_produto_LostFocus()
{
    if (!editando() || dbcbo_produto->currentIndex() < 0) return;
    const int codigo = CodigoDaLista(dbcbo_produto);
    if (txt_produto->text().trimmed().toInt() == codigo && !lbl_unidade->text().isEmpty()) return;
    ConfereProduto(codigo);
}

void movimento_saida_transferencia_produto::txt_preco_custo_KeyPress(int& k) { TeclaValorLinha(k, txt_quantidade, false); }

void movimento_saida_transferencia_produto::txt_preco_custo_LostFocus()
{
    // Text that gives no value is left as typed, and ValidaCampos asks for the cost later.
    if (const auto v = kvt::shell::ValorDaCaixa(txt_preco_custo)) txt_preco_custo->setText(Format(*v, kValorTr));
}

void movimento_saida_transferencia_produto::txt_quantidade_KeyPress(int& k) { TeclaValorLinha(k, cmd_ok, false); }

void movimento_saida_transferencia_produto::txt_quantidade_LostFocus()
{
    const auto q = kvt::shell::ValorDaCaixa(txt_quantidade);
    if (!q) return;
    txt_quantidade->setText(Format(*q, kValorTr));
    // A missing cost counts as 0, so the total can be shown before the cost is known.
    const Currency custo = kvt::shell::ValorDaCaixa(txt_preco_custo).value_or(Currency());
    lbl_total->setText(Format((custo * *q).round(2, kvt::Rounding::HalfAwayFromZero), kValorTr));
    // Supplies the entry date each time the quantity is left, since LimpaCampos empties that field
    // for each new line. In a change the remembered date is the stored line's own unless the user
    // has entered another.
    if (dataDigitacaoLembrada_.isValid()) msk_data_digitacao->setText(Format(dataDigitacaoLembrada_, kDataTr));
}

// --- Saving ----------------------------------------------------------------------------------------

cSaidaTransferenciaProduto movimento_saida_transferencia_produto::LinhaDigitada() const
{
    cSaidaTransferenciaProduto t;
    t.Empresa = gEmpresa;
    t.DataTransferencia = kvt::shell::DataDoCampo(msk_data_transferencia);
    // Product and company are taken from the lists' selected items and not from typed text.
    // ValidaCampos requires a selection in both before the line is saved.
    t.CodigoProduto2 = CodigoDaLista(dbcbo_produto);
    t.NumeroDocumento = txt_numero_documento->text().trimmed().toInt();
    t.EntrouNaEmpresa = CodigoDaLista(dbcbo_empresa);
    // The fallback to zero keeps this conversion from failing on an empty field; ValidaCampos has
    // already refused missing and zero amounts by the time a line is saved.
    t.PrecoCusto = kvt::shell::ValorDaCaixa(txt_preco_custo).value_or(Currency());
    t.Quantidade = kvt::shell::ValorDaCaixa(txt_quantidade).value_or(Currency());
    t.DataDigitacao = kvt::shell::DataDoCampo(msk_data_digitacao);
    t.Observacao = txt_observacao->text();
    return t;
}

// Checks the fields roughly in screen order and stops at the first problem, so the user gets one
// message with the focus on the field concerned.
bool movimento_saida_transferencia_produto::ValidaCampos()
{
    auto falha = [](const QString& mensagem, QWidget* campo) {
        ui::MsgBox(mensagem, ui::vbInformation, kAtencaoTr);
        campo->setFocus();
        return false;
    };
    const auto custo = kvt::shell::ValorDaCaixa(txt_preco_custo);
    const auto quantidade = kvt::shell::ValorDaCaixa(txt_quantidade);
    if (!kvt::shell::DataDoCampo(msk_data_transferencia).isValid())
        return falha(QStringLiteral("Informe a data da transferencia."), msk_data_transferencia);
    if (txt_numero_documento->text().trimmed().toInt() <= 0)
        return falha(QStringLiteral("Informe o número do documento."), txt_numero_documento);
    if (dbcbo_empresa->currentIndex() < 0) return falha(QStringLiteral("Escolha a empresa."), dbcbo_empresa);
    // A transfer to the sender itself would take the goods out of and into the same stock. The
    // list omits the company that was current when it was loaded; this compares with the one
    // current now.
    if (CodigoDaLista(dbcbo_empresa) == gEmpresa)
        return falha(QStringLiteral("A empresa não pode ser a mesma!\nEscolha outra empresa."), dbcbo_empresa);
    if (dbcbo_produto->currentIndex() < 0) return falha(QStringLiteral("Escolha o produto."), dbcbo_produto);
    // Zero and negative amounts are refused like missing ones.
    if (!custo || *custo <= Currency()) return falha(QStringLiteral("Informe o preço de custo."), txt_preco_custo);
    if (!quantidade || *quantidade <= Currency()) return falha(QStringLiteral("Informe a quantidade."), txt_quantidade);
    if (!kvt::shell::DataDoCampo(msk_data_digitacao).isValid())
        return falha(QStringLiteral("Informe a data da digitação."), msk_data_digitacao);
    return true;
}

// Only level 5 users are held to the permitted period, tested on the transfer date and not on the
// entry date.
bool movimento_saida_transferencia_produto::VerificaLiberacaoDigitacao2()
{
    if (gNivelAcessoUsuario != 5) return true;
    return kvt::shell::LiberacaoDigitacao(kvt::shell::DataDoCampo(msk_data_transferencia), QString(), msk_data_transferencia,
                                          nullptr, QStringLiteral("A data da entrada deve estar entre "));
}

Verificacao movimento_saida_transferencia_produto::VerificaCampos()
{
    // Ok by its key: the field left first, so its own rules run.
    if (focusWidget() != cmd_ok) cmd_ok->setFocus();
    // The field checks go first, so the period check receives a valid date. No field is passed to
    // recusa because these checks handle their own messages and focus.
    if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

bool movimento_saida_transferencia_produto::GravaRegistro(bool novo)
{
    cSaidaTransferenciaProduto t = LinhaDigitada();
    std::optional<ChaveTransferencia> antiga;
    if (!novo) {
        // A change starts from the line as stored: one changed or deleted at another workstation
        // since it was shown is refused, and both stocks give back what the stored line moved.
        cSaidaTransferenciaProduto gravado;
        if (!ConfereGravado(gravado, atual_)) return false;
        // The old key is taken before the edits are applied, because date, product and document
        // can all be changed here. If document 50 becomes 51, antiga still points to 50, where the
        // stored line is. For a new line it stays empty.
        antiga = ChaveTransferencia::de(gravado);
        // Receives the line both as shown and as typed, and works on the stored record, which then
        // becomes the line to save.
        gravado.AplicaEdicoes(atual_, t);
        t = gravado;
    }
    GravaTransferenciaProduto(t, gUsuario, antiga);
    atual_ = t;
    temAtual_ = true;
    if (novo) {
        // Counts new lines only: the first one makes LimpaCampos keep the header. A change to an
        // existing line does not start such a run.
        ++linhasGravadas_;
        novoEmSeguida_ = true;
    }
    return true;
}

bool movimento_saida_transferencia_produto::ConfirmaExclusao() { return ConfirmaExclusaoLinha(txt_produto); }

// The line is compared with its stored state first, and the key to delete is taken from the stored
// record. If that check fails nothing is deleted.
bool movimento_saida_transferencia_produto::ExcluiRegistro()
{
    cSaidaTransferenciaProduto gravado;
    if (!ConfereGravado(gravado, atual_)) return false;
    ExcluiTransferenciaProduto(ChaveTransferencia::de(gravado));
    return true;
}

// On success atual_ already holds another line to show. Otherwise the count must be set to 0
// before LimpaCampos, or the date, document and company of the deleted line would stay on screen.
bool movimento_saida_transferencia_produto::LocalizaDepoisDeExcluir()
{
    if (UltimaLinhaDepoisDeExcluir(atual_, temAtual_, gEmpresa)) return true;
    linhasGravadas_ = 0;
    LimpaCampos();
    CarregaGrid();
    return false;
}

bool movimento_saida_transferencia_produto::PesquisaRegistro()
{
    // Emptied before the dialog opens, so that a value left by an earlier search cannot pass for a
    // choice made now.
    gString.clear();
    {
        // The inner block destroys the dialog before the chosen line is read and looked up.
        consulta_movimento_saida_transferencia_produto consulta(this);
        ui::ShowModal(&consulta);
    }
    const auto l = LinhaDaConsulta();
    if (!l) return false;
    if (!Localiza(l->data, l->produto, l->documento.toInt())) {
        ui::MsgBox(QStringLiteral("Não foi possível localizar registro de transferencia."), ui::vbInformation, kIntegridadeTr);
        return false;
    }
    return true;
}

void movimento_saida_transferencia_produto::TDBGrid1_DblClick()
{
    // Ignored during an edit, because loading another line would discard what is being typed.
    if (editando()) return;
    const int r = TDBGrid1->currentRow();
    const auto l = LinhaDaGrade(TDBGrid1);
    if (!l) return;
    if (!Localiza(l->data, l->produto, l->documento.toInt())) {
        ui::MsgBox(QStringLiteral("Não foi possível localizar registro de transferencia."), ui::vbInformation, kIntegridadeTr);
        return;
    }
    registroCarregado(true);
    // CarregaGrid selects the last row whenever it refills the grid, so the row number was saved
    // beforehand and the clicked row is selected again here.
    TDBGrid1->setCurrentCell(r, 0);
    if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
}

void movimento_saida_transferencia_produto::TDBGrid1_KeyPress(int& k)
{
    // Enter (13) and space (32) act like a double click; other keys pass through unchanged.
    if (k != 13 && k != 32) return;
    k = 0;
    TDBGrid1_DblClick();
}

}  // namespace kvt::stock
