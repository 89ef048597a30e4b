/*
 * Shows the stock position of one product, picked by code or by name, as lines of text in a
 * read-only panel. The code field and the product list are kept in step by their lost-focus
 * handlers, both of which go through ConfereProduto. Ok reads the code field, writes an audit
 * record and has MontaPainel gather the records and fill the panel. The handlers are attached in
 * the constructor through EventWiring, and the order in which focus moves matters, because leaving
 * a field is what validates it.
 */
#include "stock/consulta_estoque.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cEntradaProduto.h"
#include "records/cEstoque.h"
#include "records/cFornecedor.h"
#include "records/cGrupo.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvt::stock {

using kvt::Currency;
namespace ui = kvt::ui;

namespace {

const QString kValorCe = QStringLiteral("###,##0.00");

// A panel line: the label from column 1, the value from column 22 (32 for the sales lines).
QString linhaCe(const QString& rotulo, const QString& valor = QString(), int largura = 20)
{
    // The label is cut to largura and padded to one more, so a blank always separates it from the
    // value. A 30-character label needs largura 30, or its end is lost. The whole line stops at
    // 100 characters.
    return (rotulo.left(largura).leftJustified(largura + 1) + valor).left(100);
}

}  // namespace

// Builds the widgets, which Qt's parent links will delete, and then connects the events. The list
// is editable so that a name can be typed, and NoInsert keeps typed text from becoming an item
// without a product code.
ConsultaEstoque::ConsultaEstoque(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConsultaEstoque"));
    setWindowTitle(QStringLiteral("Consulta de Estoque"));
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    txt_produto = kvt::shell::Campo(frmDados, "txt_produto");
    txt_produto->setMaximumWidth(140);
    dtcboProduto = new QComboBox(frmDados);
    dtcboProduto->setObjectName(QStringLiteral("dtcboProduto"));
    dtcboProduto->setEditable(true);
    dtcboProduto->setInsertPolicy(QComboBox::NoInsert);
    auto* linha = new QHBoxLayout(frmDados);
    auto* rotulo = new QLabel(QStringLiteral("P&roduto"), frmDados);
    rotulo->setBuddy(txt_produto);
    linha->addWidget(rotulo);
    linha->addWidget(txt_produto);
    linha->addWidget(dtcboProduto, 1);
    txt_preview = new QTextEdit(this);
    txt_preview->setObjectName(QStringLiteral("txt_preview"));
    txt_preview->setReadOnly(true);
    // linhaCe aligns the values with spaces, which works only in a fixed-pitch font; wrapping is
    // off for the same reason.
    txt_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txt_preview->setLineWrapMode(QTextEdit::NoWrap);
    txt_preview->setMinimumSize(720, 420);
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Consulta (F11)"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair (Esc)"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frmDados);
    raiz->addWidget(txt_preview, 1);
    raiz->addLayout(botoes);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .keyPress(dtcboProduto, [this](int& k) { dtcboProduto_KeyPress(k); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void ConsultaEstoque::Form_Load()
{
    CentralizaForm(this);
    dtcboProduto->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE COALESCE(Inativo, 0) = 0 ORDER BY Nome"));
    for (int r = 0; r < rs.count(); ++r) dtcboProduto->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    // Qt selects the first item added to an empty list. Without this reset the screen would open
    // with a product nobody chose, and dtcboProduto_LostFocus would take it.
    dtcboProduto->setCurrentIndex(-1);
}

void ConsultaEstoque::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1, QString());
    frmDados->setEnabled(true);
    txt_produto->setFocus();
}

void ConsultaEstoque::Form_Unload(int&) { GravaAuditoria(1, objectName(), 11, QString()); }

void ConsultaEstoque::Form_KeyDown(int& k, int shift)
{
    // Only the bare keys count: with Shift, Ctrl or Alt held nothing happens here. Both keys go
    // through click(), so they run the same handlers as the buttons.
    if (shift != 0) return;
    if (k == kvt::shell::vbKeyF11) {
        k = 0;
        cmd_ok->click();
    } else if (k == kvt::shell::vbKeyEscape) {
        k = 0;
        cmd_sair->click();
    }
}

void ConsultaEstoque::txt_produto_KeyPress(int& k)
{
    // Moving the focus sets off txt_produto_LostFocus, so Enter also validates the code. It
    // returns before the numeric filter, which is meant for typed characters.
    if (k == 13) {
        k = 0;
        dtcboProduto->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void ConsultaEstoque::dtcboProduto_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmd_ok->setFocus();
}

// Looks the code up in the product table and not in the list, since the list leaves out inactive
// products. An unknown code shows a message, returns the focus to the code field and gives false.
bool ConsultaEstoque::ConfereProduto(int codigo)
{
    const int i = dtcboProduto->findData(codigo);
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Produto não cadastrado."), ui::vbInformation, QStringLiteral("Atenção!"));
        txt_produto->setFocus();
        return false;
    }
    txt_produto->setText(QString::number(codigo));
    dtcboProduto->setCurrentIndex(i);
    // An inactive product is not in the list, and setCurrentIndex(-1) has just blanked the text.
    // Its name is written by hand, or cmd_ok_Click would see an empty name and stop.
    if (i < 0) dtcboProduto->setEditText(p.Nome);
    cmd_ok->setFocus();
    return true;
}

void ConsultaEstoque::txt_produto_LostFocus()
{
    QString texto = txt_produto->text().trimmed();
    // Read as a 64-bit number because a 13-digit bar code overflows int, for which toInt returns
    // 0, and the field would pass for empty. Blank or non-numeric text ends here without a
    // message.
    if (texto.toLongLong() <= 0) return;
    if (!CodigoDeBarraNoCampo(txt_produto, texto)) return;
    ConfereProduto(texto.toInt());
}

void ConsultaEstoque::dtcboProduto_LostFocus()
{
    if (dtcboProduto->currentIndex() < 0) return;
    const int codigo = dtcboProduto->currentData().toInt();
    // When the code already agrees with the list the product is not looked up again, which also
    // ends the round after ConfereProduto has set both fields.
    if (txt_produto->text().trimmed().toInt() == codigo) return;
    txt_produto->setText(QString::number(codigo));
    ConfereProduto(codigo);
}

void ConsultaEstoque::cmd_ok_Click()
{
    // Ok by its key: the field left first, so the product chosen is taken.
    if (focusWidget() != cmd_ok) cmd_ok->setFocus();
    // Read only after the focus change, since the lost-focus handlers may just have rewritten the
    // field. Both a positive code and a name are required; otherwise the previous panel stays as
    // it was.
    const int codigo = txt_produto->text().trimmed().toInt();
    if (codigo <= 0 || dtcboProduto->currentText().trimmed().isEmpty()) return;
    GravaAuditoria(1, objectName(), 10, QStringLiteral("Produto:") + QString::number(codigo) + QStringLiteral(" - ") +
                                            dtcboProduto->currentText());
    txt_preview->clear();
    MontaPainel(codigo);
}

// Collects the lines in l and shows them in one go at the end. A missing product leaves the panel
// empty, while a missing stock record, group or tax rate only drops its own lines.
void ConsultaEstoque::MontaPainel(int codigo)
{
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) return;
    QStringList l;
    l << linhaCe(QStringLiteral("UNIDADE............:"), p.Unidade)
      << linhaCe(QStringLiteral("PREÇO DE CUSTO.....:"), Format(p.PrecoCusto, kValorCe));
    cEstoque e;
    const bool temEstoque = e.LocalizarCodigo(gEmpresa, codigo);
    if (temEstoque) {
        l << linhaCe(QStringLiteral("PREÇO DE VENDA.....:"), Format(e.PrecoVenda, kValorCe));
        // A product without a cost has no markup to show.
        const QString margem = p.PrecoCusto == Currency()
                                   ? QString()
                                   : Format(Currency(100) * (e.PrecoVenda - p.PrecoCusto) / p.PrecoCusto,
                                            QStringLiteral("###,##0.0000")) + u'%';
        // The margin is taken over the cost, not over the sale price: cost 4.00 and price 5.00
        // give 100 * 1 / 4, or 25%, shown with four decimals. The percent sign belongs to the
        // second branch, so a product without cost gets a blank value.
        l << linhaCe(QStringLiteral("MARGEM DE LUCRO....:"), margem);
    }
    cGrupo g;
    if (g.LocalizarCodigo(p.CodigoGrupo)) l << linhaCe(QStringLiteral("GRUPO..............:"), g.Nome);
    cAliquota a;
    if (a.LocalizarCodigoAliquota(p.CodigoAliquota)) l << linhaCe(QStringLiteral("ALÍQUOTA...........:"), a.Descricao);
    l << QString() << QString(21, u' ') + QStringLiteral("ESTOQUES");
    // The sub-stock types 1 to 10 up to the first code missing, with the product's rows, in one query.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT t.Codigo, t.Nome, s.Quantidade FROM TipoSubEstoque t LEFT JOIN SubEstoque s"
                       " ON s.Empresa = ? AND s.[Codigo do Produto2] = ? AND s.[Codigo do Tipo do SubEstoque] = t.Codigo"
                       " WHERE t.Codigo >= 1 AND t.Codigo <= 10 ORDER BY t.Codigo"),
        {gEmpresa, codigo});
    // Row r must hold code r + 1. With codes 1, 2 and 4 the third row has 4 where 3 is expected,
    // so the loop ends and type 4 is not shown.
    for (int r = 0; r < rs.count() && rs.at(r, 0).toInt() == r + 1; ++r) {
        const QString nome = rs.at(r, 1).toString().left(19);
        // Dots fill the name to 19 characters and the colon makes 20, the default label width:
        // "LOJA" gets 15 dots.
        const QString rotulo = nome + QString(19 - nome.size(), u'.') + u':';
        // The LEFT JOIN gives a null quantity where the product has no row for that sub-stock; it
        // prints blank, to tell it from a real zero.
        l << linhaCe(rotulo, rs.at(r, 2).isNull() ? QString() : Format(rs.at(r, 2).toCurrency(), kValorCe));
    }
    // Comes from the product's stock record and is not the sum of the lines above, so the two can
    // disagree.
    if (temEstoque) l << linhaCe(QStringLiteral("TOTAL GERAL........:"), Format(e.Quantidade, kValorCe));
    l << QString() << QString(21, u' ') + QStringLiteral("ÚLTIMA ENTRADA");
    const QDate hoje = kvt::clock::today();
    cEntradaProduto ent;
    // Without any entry the sales period below shrinks to today alone.
    QDate desde = hoje;
    if (ent.LocalizarUltimaEntrada(gEmpresa, codigo)) {
        cFornecedor f;
        l << linhaCe(QStringLiteral("FORNECEDOR.........:"), f.LocalizarCodigo(gEmpresa, ent.CodigoFornecedor) ? f.Nome : QString())
          << linhaCe(QStringLiteral("DATA...............:"), Format(ent.DataEntrada, QStringLiteral("dd/mm/yyyy")))
          << linhaCe(QStringLiteral("NUMERO DA NOTA.....:"), ent.NumeroDocumento)
          << linhaCe(QStringLiteral("VALOR UNITÁRIO.....:"), Format(ent.PrecoCusto, kValorCe))
          << linhaCe(QStringLiteral("QUANTIDADE.........:"), Format(ent.Quantidade, kValorCe))
          << linhaCe(QStringLiteral("TOTAL DO CUSTO.....:"), Format(ent.TotalCusto, kValorCe));
        desde = ent.DataEntrada;
    } else {
        l << QStringLiteral("NÃO TEM ENTRADA");
    }
    cMovimentoLubrificante m;
    const Currency vendido = m.TotalizaQuantidadeProduto(gEmpresa, desde, hoje, codigo);
    l << linhaCe(QStringLiteral("VENDAS DESDE A ÚLTIMA ENTRADA:"), Format(vendido, kValorCe), 30);
    if (vendido > Currency()) {
        // Both end days count: an entry 9 days ago gives 9 + 1 = 10 days, so 50 sold makes 5.00 a
        // day. An entry made today gives 1, never a division by zero.
        const int dias = static_cast<int>(desde.daysTo(hoje)) + 1;
        l << linhaCe(QStringLiteral("MÉDIA DE VENDA DIÁRIA........:"), Format(vendido / Currency(dias), kValorCe), 30);
    }
    l << linhaCe(QStringLiteral("QUANTIDADE VENDIDA HOJE......:"),
                 Format(m.TotalizaQuantidadeProduto(gEmpresa, hoje, hoje, codigo), kValorCe), 30);
    txt_preview->setPlainText(l.join(u'\n'));
    // setTextColor acts on the selection, so the text must be set and selected before it is
    // coloured.
    txt_preview->selectAll();
    txt_preview->setTextColor(Qt::blue);
}

void ConsultaEstoque::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::stock
