/*
 * Runs the shop's sale window in two variants, chosen by a policy record that sets texts, frames
 * and behaviour. Construction builds the controls and wires their events; loading fills the lists,
 * and activation reads the cash settings, shows the last sale and asks for the login. `estado_`
 * drives the numbering: "A" means a sale is open and takes further items, "F" that the next entry
 * starts a new number. PreparaVenda() sets up an entry from `venda_`, `dataVenda_` and `caixa_`,
 * which the lookups must have filled before. MontaTextoVenda() rebuilds the sale's text from its
 * stored lines.
 */
#include "convenience/venda_conveniencia.h"

#include "convenience/consulta_produto.h"
#include "convenience/consulta_produto_codigo_barra.h"
#include "convenience/cancelamento_item.h"
#include "convenience/cancelamento_pedido.h"
#include "convenience/justificativa.h"
#include "convenience/texto_venda.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cLiberacaoDigitacao.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kvt::convenience {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;

namespace {

// The parent owns the control, so nothing here deletes it. The object name is set at creation so
// that the control can be found by name.
template <class W>
W* controle(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// With a buddy, the accelerator letter in the label's text moves the focus to that control.
QLabel* rotulo(QWidget* pai, const QString& texto, QWidget* amigo = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (amigo) l->setBuddy(amigo);
    return l;
}

const QString kIntegridade = QStringLiteral("Erro de Integridade!");

}  // namespace

// Both records are function-local statics, built once and kept until the program ends, so the
// window can hold a plain pointer to one. A type other than Venda2 gets the order variant.
const PoliticaLoja& politicaLoja(TipoLoja tela)
{
    static const PoliticaLoja venda2{
        .tela = TipoLoja::Venda2,
        .formulario = QStringLiteral("MovimentoVendaConveniencia2"),
        .legenda = QStringLiteral("Venda de Conveniência"),
        .prefixoLegenda = QStringLiteral("Venda de Conveniência - "),
        .framesSeparados = true,
        .legendaPonto = QString(),
        .rotuloCaixaOcupado = true,
        .escondePontoNoLogin = true,
        .legendaFechaCaixa = QStringLiteral("Px. &Caixa"),
        .dicaFechaCaixa = QStringLiteral("Muda para Próximo Caixa."),
        .perguntaSair = QStringLiteral("Deseja realmente sair da venda de conveniência?"),
        .tituloSair = QStringLiteral("Sair da venda de conveniência!"),
        .erroLocalizar = QStringLiteral("Não foi possível localizar a Venda de Conveniência."),
        .erroNumeracao = QStringLiteral("Não foi possível criar a nova Venda de Conveniência."),
        .erroAbreVenda = QStringLiteral("Não foi possível imprimir a nova Venda de Conveniência."),
        .ordemDoUltimoDoCaixa = true,
        .alternaBotoesVenda = true,
        .logFechamento = true,
        .limpaRotulosTotais = true,
        .leMarcaGaveta = false,
        .mensagemDataLiberacao = QStringLiteral("A data da venda deve estar entre "),
        .totaisEmRotulos = true,
    };
    // With `framesSeparados` false, the header and product fields sit inside frmDados, and
    // frmDadosProduto, frmDadosECF and Command1 are not created. Code shared by both variants must
    // therefore test those pointers before use.
    static const PoliticaLoja pedido{
        .tela = TipoLoja::Pedido,
        .formulario = QStringLiteral("movimento_venda_conveniencia"),
        .legenda = QStringLiteral("Pedido de Compra"),
        .prefixoLegenda = QStringLiteral("Pedido de Compra - "),
        .framesSeparados = false,
        .legendaPonto = QStringLiteral("Identificação de Funcionário"),
        .rotuloCaixaOcupado = false,
        .escondePontoNoLogin = false,
        .legendaFechaCaixa = QStringLiteral("&Fecha Cx."),
        .dicaFechaCaixa = QStringLiteral("Fechamento de Caixa."),
        .perguntaSair = QStringLiteral("Deseja realmente sair do pedido de compra?"),
        .tituloSair = QStringLiteral("Sair do pedido de compra!"),
        .erroLocalizar = QStringLiteral("Não foi possível localizar o pedido de compra."),
        .erroNumeracao = QStringLiteral("Não foi possível criar o novo pedido de compra."),
        .erroAbreVenda = QStringLiteral("Não foi possível imprimir o novo pedido de compra."),
        .ordemDoUltimoDoCaixa = false,
        .alternaBotoesVenda = false,
        .logFechamento = false,
        .limpaRotulosTotais = false,
        .leMarcaGaveta = true,
        .mensagemDataLiberacao = QStringLiteral("A data de abastecimento deve estar entre "),
        .totaisEmRotulos = false,
    };
    return tela == TipoLoja::Venda2 ? venda2 : pedido;
}

// Registers a factory under each screen name. Two of the names create the same class and differ
// only in the policy passed, so these strings must match the `formulario` of the two policies.
void registraTelasConveniencia()
{
    kvt::shell::registraTela(QStringLiteral("MovimentoVendaConveniencia2"),
                             [] { return new TelaVendaConveniencia(TipoLoja::Venda2); });
    kvt::shell::registraTela(QStringLiteral("movimento_venda_conveniencia"),
                             [] { return new TelaVendaConveniencia(TipoLoja::Pedido); });
    kvt::shell::registraTela(QStringLiteral("ConsultaProdutoCodigoBarra"), [] { return new ConsultaProdutoCodigoBarra(); });
    kvt::shell::registraTela(QStringLiteral("consulta_produto"), [] { return new consulta_produto(); });
    kvt::shell::registraTela(QStringLiteral("MovimentoJustificativa"), [] { return new MovimentoJustificativa(); });
    kvt::shell::registraTela(QStringLiteral("CancelamentoItemConveniencia"), [] { return new CancelamentoItemConveniencia(); });
    kvt::shell::registraTela(QStringLiteral("cancelamento_venda_conveniencia"),
                             [] { return new cancelamento_venda_conveniencia(); });
}

// --- Construction ---------------------------------------------------------------------------------

TelaVendaConveniencia::TelaVendaConveniencia(TipoLoja tela, QWidget* parent)
    : QWidget(parent), Timer2(this), pol_(&politicaLoja(tela)), funcionario_(std::make_unique<cFuncionario>())
{
    setObjectName(pol_->formulario);
    setWindowTitle(pol_->legenda);
    // Qt deletes the window once its close is accepted, so a pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    // The controls must exist before ligaEventos() attaches handlers to them.
    monta();
    ligaEventos();
}

TelaVendaConveniencia::~TelaVendaConveniencia() = default;

// Creates the controls, then arranges them in two columns: entry frames on the left, the sale's
// text and totals on the right. The policy decides which optional frames, labels and buttons
// exist; visibility is settled later, in Form_Load() and while selling.
void TelaVendaConveniencia::monta()
{
    const PoliticaLoja& p = *pol_;

    frm_ponto = controle<QGroupBox>(this, "frm_ponto");
    frm_ponto->setTitle(p.legendaPonto);
    txt_funcionario_ponto = controle<QLineEdit>(frm_ponto, "txt_funcionario_ponto");
    dtcboFuncionario = controle<QComboBox>(frm_ponto, "dtcboFuncionario");
    txt_senha_ponto = controle<QLineEdit>(frm_ponto, "txt_senha_ponto");
    txt_senha_ponto->setEchoMode(QLineEdit::Password);
    cmd_ok_ponto = kvt::shell::Botao(frm_ponto, "cmd_ok_ponto", QStringLiteral("O&K"), QStringLiteral("Confirma este registro de ponto de funcionário."));
    cmd_cancelar_ponto =
        kvt::shell::Botao(frm_ponto, "cmd_cancelar_ponto", QStringLiteral("C&ancelar"), QStringLiteral("Cancela este registro de ponto de funcionário."));
    auto* gp = new QGridLayout(frm_ponto);
    gp->addWidget(rotulo(frm_ponto, QStringLiteral("F&uncionário"), txt_funcionario_ponto), 0, 0);
    gp->addWidget(txt_funcionario_ponto, 0, 1);
    gp->addWidget(dtcboFuncionario, 0, 2, 1, 2);
    gp->addWidget(rotulo(frm_ponto, QStringLiteral("&Senha"), txt_senha_ponto), 1, 0);
    gp->addWidget(txt_senha_ponto, 1, 1);
    gp->addWidget(cmd_ok_ponto, 2, 2);
    gp->addWidget(cmd_cancelar_ponto, 2, 3);
    // The label exists only where the policy asks for it, so its users must check the policy or
    // the pointer.
    if (p.rotuloCaixaOcupado) {
        lblCaixaOcupado = rotulo(frm_ponto, QStringLiteral("Caixa Fechado/Ocupado"));
        lblCaixaOcupado->setObjectName(QStringLiteral("lblCaixaOcupado"));
        lblCaixaOcupado->setAlignment(Qt::AlignCenter);
        QFont f = lblCaixaOcupado->font();
        f.setPointSize(f.pointSize() * 2);
        f.setBold(true);
        lblCaixaOcupado->setFont(f);
        gp->addWidget(lblCaixaOcupado, 3, 0, 1, 4);
    }

    frmDados = controle<QGroupBox>(this, "frmDados");
    // The product controls are created once, with whichever frame the variant uses as parent. The
    // header controls below follow the same pattern with `paiCabecalho`.
    QWidget* paiProduto = frmDados;
    if (p.framesSeparados) {
        frmDadosProduto = controle<QGroupBox>(this, "frmDadosProduto");
        paiProduto = frmDadosProduto;
    }
    txt_produto = controle<QLineEdit>(paiProduto, "txt_produto");
    cmdPesquisa = kvt::shell::Botao(paiProduto, "cmdPesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("Pesquisa de produto"));
    dtcboProduto = controle<QComboBox>(paiProduto, "dtcboProduto");
    txt_quantidade = controle<QLineEdit>(frmDados, "txt_quantidade");
    txt_valor_unitario = controle<QLineEdit>(frmDados, "txt_valor_unitario");
    txt_valor_total = controle<QLineEdit>(frmDados, "txt_valor_total");
    cmdCancelaVenda = kvt::shell::Botao(frmDados, "cmdCancelaVenda", QStringLiteral("Ca&ncela Pedido"), QStringLiteral("Cancela Venda."));
    cmdFinalizaVenda = kvt::shell::Botao(frmDados, "cmdFinalizaVenda", QStringLiteral("Finaliza &Venda"), QStringLiteral("Finaliza Venda."));

    QWidget* paiCabecalho = frmDados;
    if (p.framesSeparados) {
        frmDadosECF = controle<QGroupBox>(this, "frmDadosECF");
        frmDadosECF->setTitle(QStringLiteral("Detalhes do Cupom"));
        paiCabecalho = frmDadosECF;
    }
    msk_data = kvt::shell::CampoData(paiCabecalho, "msk_data");
    msk_hora = controle<QLineEdit>(paiCabecalho, "msk_hora");
    // The mask accepts digits in three pairs and shows "_" for the blanks.
    msk_hora->setInputMask(QStringLiteral("99:99:99;_"));
    cbo_periodo = controle<QComboBox>(paiCabecalho, "cbo_periodo");
    cbo_tipo_movimento = controle<QComboBox>(paiCabecalho, "cbo_tipo_movimento");
    txt_numero_cupom = controle<QLineEdit>(paiCabecalho, "txt_numero_cupom");
    txt_ordem = controle<QLineEdit>(paiCabecalho, "txt_ordem");
    auto* gc = new QGridLayout;
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Data"), msk_data), 0, 0);
    gc->addWidget(msk_data, 1, 0);
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Hora"), msk_hora), 0, 1);
    gc->addWidget(msk_hora, 1, 1);
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Período"), cbo_periodo), 0, 2);
    gc->addWidget(cbo_periodo, 1, 2);
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Tipo do movimento"), cbo_tipo_movimento), 0, 3);
    gc->addWidget(cbo_tipo_movimento, 1, 3);
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Número"), txt_numero_cupom), 0, 4);
    gc->addWidget(txt_numero_cupom, 1, 4);
    gc->addWidget(rotulo(paiCabecalho, QStringLiteral("Ordem"), txt_ordem), 0, 5);
    gc->addWidget(txt_ordem, 1, 5);

    auto* gprod = new QGridLayout;
    gprod->addWidget(rotulo(paiProduto, QStringLiteral("Có&digo"), txt_produto), 0, 0);
    gprod->addWidget(txt_produto, 1, 0);
    gprod->addWidget(cmdPesquisa, 1, 1);
    gprod->addWidget(rotulo(paiProduto, QStringLiteral("Nome do P&roduto"), dtcboProduto), 0, 2);
    gprod->addWidget(dtcboProduto, 1, 2);
    gprod->setColumnStretch(2, 1);

    auto* gi = new QGridLayout;
    gi->addWidget(rotulo(frmDados, QStringLiteral("&Quantidade"), txt_quantidade), 0, 0);
    gi->addWidget(txt_quantidade, 1, 0);
    gi->addWidget(rotulo(frmDados, QStringLiteral("Preço &unitário"), txt_valor_unitario), 0, 1);
    gi->addWidget(txt_valor_unitario, 1, 1);
    gi->addWidget(rotulo(frmDados, QStringLiteral("Pr&eço Total"), txt_valor_total), 0, 2);
    gi->addWidget(txt_valor_total, 1, 2);
    gi->addWidget(cmdCancelaVenda, 1, 3);
    gi->addWidget(cmdFinalizaVenda, 1, 4);

    auto* vd = new QVBoxLayout(frmDados);
    // Separate frames need a layout each. Otherwise the header and product rows are stacked in
    // frmDados, above the quantity and price row that both variants share.
    if (p.framesSeparados) {
        new QVBoxLayout(frmDadosProduto);
        frmDadosProduto->layout()->addItem(gprod);
        new QVBoxLayout(frmDadosECF);
        frmDadosECF->layout()->addItem(gc);
    } else {
        vd->addLayout(gc);
        vd->addLayout(gprod);
    }
    vd->addLayout(gi);

    frmFechamentoCupom = controle<QGroupBox>(this, "frmFechamentoCupom");
    frmFechamentoCupom->setTitle(QStringLiteral("Fechamento da Venda"));
    kvt::shell::MostraFocoDoQuadro(frmFechamentoCupom);
    txtCliente = controle<QLineEdit>(frmFechamentoCupom, "txtCliente");
    dtcboCliente = controle<QComboBox>(frmFechamentoCupom, "dtcboCliente");
    cbo_forma_pagamento = controle<QComboBox>(frmFechamentoCupom, "cbo_forma_pagamento");
    txt_valor_desconto = controle<QLineEdit>(frmFechamentoCupom, "txt_valor_desconto");
    txt_valor_recebido = controle<QLineEdit>(frmFechamentoCupom, "txt_valor_recebido");
    lbl_valor_compra = controle<QLabel>(frmFechamentoCupom, "lbl_valor_compra");
    lbl_valor_troco = controle<QLabel>(frmFechamentoCupom, "lbl_valor_troco");
    cmd_ok2 = kvt::shell::Botao(frmFechamentoCupom, "cmd_ok2", QStringLiteral("O&K"), QStringLiteral("Confirma o fechamento desta Venda."));
    cmd_cancelar2 =
        kvt::shell::Botao(frmFechamentoCupom, "cmd_cancelar2", QStringLiteral("Cancela&r"), QStringLiteral("Cancela o fechamento desta venda."));
    auto* gf = new QGridLayout(frmFechamentoCupom);
    gf->addWidget(rotulo(frmFechamentoCupom, QStringLiteral("&Código"), txtCliente), 0, 0);
    gf->addWidget(txtCliente, 1, 0);
    gf->addWidget(rotulo(frmFechamentoCupom, QStringLiteral("No&me do Cliente"), dtcboCliente), 0, 1, 1, 2);
    gf->addWidget(dtcboCliente, 1, 1, 1, 2);
    gf->addWidget(rotulo(frmFechamentoCupom, QStringLiteral("&Forma de Pagamento"), cbo_forma_pagamento), 2, 0);
    gf->addWidget(cbo_forma_pagamento, 3, 0);
    // Returns the label it names, so that it can be created, named and stored in one statement.
    auto nomeado = [](QLabel* l, const char* nome) {
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lbl_valor_desconto = nomeado(rotulo(frmFechamentoCupom, QStringLiteral("Valor do &Desconto"), txt_valor_desconto), "lbl_valor_desconto");
    lbl_valor_recebido = nomeado(rotulo(frmFechamentoCupom, QStringLiteral("Valor Recebido"), txt_valor_recebido), "lbl_valor_recebido");
    lbll_valor_compra = nomeado(rotulo(frmFechamentoCupom, QStringLiteral("Valor da Compra")), "lbll_valor_compra");
    lbl_valor_troco1 = nomeado(rotulo(frmFechamentoCupom, QStringLiteral("Valor do Troco")), "lbl_valor_troco1");
    gf->addWidget(lbl_valor_desconto, 2, 1);
    gf->addWidget(txt_valor_desconto, 3, 1);
    gf->addWidget(lbl_valor_recebido, 2, 2);
    gf->addWidget(txt_valor_recebido, 3, 2);
    gf->addWidget(lbll_valor_compra, 4, 0);
    gf->addWidget(lbl_valor_compra, 5, 0);
    gf->addWidget(lbl_valor_troco1, 4, 1);
    gf->addWidget(lbl_valor_troco, 5, 1);
    gf->addWidget(cmd_ok2, 6, 1);
    gf->addWidget(cmd_cancelar2, 6, 2);

    frm_botoes = controle<QGroupBox>(this, "frm_botoes");
    auto* hb = new QHBoxLayout(frm_botoes);
    if (p.framesSeparados) {
        Command1 = kvt::shell::Botao(frm_botoes, "Command1", QStringLiteral("Detalhe ECF"), QStringLiteral("Muda senha."));
        hb->addWidget(Command1);
    }
    cmdCaixa = kvt::shell::Botao(frm_botoes, "cmdCaixa", QStringLiteral("Cai&xa"), QStringLiteral("Lançamentos do Caixa de Conveniência."));
    cmd_fecha_caixa = kvt::shell::Botao(frm_botoes, "cmd_fecha_caixa", p.legendaFechaCaixa, p.dicaFechaCaixa);
    cmd_senha = kvt::shell::Botao(frm_botoes, "cmd_senha", QStringLiteral("Sen&ha"), QStringLiteral("Muda senha."));
    hb->addWidget(cmdCaixa);
    hb->addWidget(cmd_fecha_caixa);
    hb->addWidget(cmd_senha);

    txt_cupom_fiscal = controle<QTextEdit>(this, "txt_cupom_fiscal");
    txt_cupom_fiscal->setReadOnly(true);
    txt_cupom_fiscal->setLineWrapMode(QTextEdit::NoWrap);
    txt_cupom_fiscal->setFontFamily(QStringLiteral("Courier New"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // The sale's text is aligned by column, so a fixed-pitch font is required. The hint asks Qt
    // for another monospaced font if the named one is not installed.
    mono.setStyleHint(QFont::Monospace);
    txt_cupom_fiscal->setFont(mono);
    // The order's 48 columns whole, beside the scroll bar.
    txt_cupom_fiscal->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QString(48, u'0')) +
                                      2 * txt_cupom_fiscal->frameWidth() +
                                      2 * int(txt_cupom_fiscal->document()->documentMargin()) +
                                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    lbl_mensagem = controle<QLabel>(this, "lbl_mensagem");
    // Ignoring the horizontal size hint keeps a long status message from widening the window.
    lbl_mensagem->setSizePolicy(QSizePolicy::Ignored, lbl_mensagem->sizePolicy().verticalPolicy());

    auto* direita = new QVBoxLayout;
    direita->addWidget(txt_cupom_fiscal, 1);
    // These labels belong to the variant that shows totals outside the text. MontaTextoVenda()
    // tests the same policy flag before writing to them, so the two conditions must stay together.
    if (p.totaisEmRotulos) {
        auto grande = [this](const char* nome) {
            auto* l = controle<QLabel>(this, nome);
            QFont f = l->font();
            f.setPointSize(f.pointSize() * 2);
            f.setBold(true);
            l->setFont(f);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        };
        lblTotCompra2 = grande("lblTotCompra2");
        lblTotValorRecebido2 = grande("lblTotValorRecebido2");
        lblTotTroco2 = grande("lblTotTroco2");
        auto* gt = new QGridLayout;
        gt->addWidget(rotulo(this, QStringLiteral("Total da Compra")), 0, 0);
        gt->addWidget(lblTotCompra2, 0, 1);
        gt->addWidget(rotulo(this, QStringLiteral("Valor Recebido")), 1, 0);
        gt->addWidget(lblTotValorRecebido2, 1, 1);
        gt->addWidget(rotulo(this, QStringLiteral("Troco")), 2, 0);
        gt->addWidget(lblTotTroco2, 2, 1);
        direita->addLayout(gt);
        lblContato = controle<QLabel>(this, "lblContato");
        lblContato->setText(LinhaContatoFornecedor());
        direita->addWidget(lblContato);
    }

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frm_ponto);
    // The pointer is null when the product fields live in frmDados, and the same holds for
    // frmDadosECF below.
    if (frmDadosProduto) esquerda->addWidget(frmDadosProduto);
    esquerda->addWidget(frmDados);
    if (frmDadosECF) esquerda->addWidget(frmDadosECF);
    esquerda->addWidget(frmFechamentoCupom);
    esquerda->addWidget(frm_botoes);
    esquerda->addStretch();
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 3);
    corpo->addLayout(direita, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(corpo, 1);
    v->addWidget(lbl_mensagem);
}

// Connects the window, timer, header and login events here, and leaves those of the item and of
// the closing frame to two further methods. The key handlers receive the key code by reference and
// swallow a key by setting it to zero.
void TelaVendaConveniencia::ligaEventos()
{
    wiring_ = new EventWiring(this);
    EventWiring& w = *wiring_;
    w.load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .queryUnload([this](int& c, int m) { Form_QueryUnload(c, m); })
        .unload([this](int& c) { Form_Unload(c); })
        .timer(Timer2, [this] { Timer2_Timer(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .gotFocus(msk_hora, [this] { msk_hora_GotFocus(); })
        .keyPress(msk_hora, [this](int& k) { msk_hora_KeyPress(k); })
        .gotFocus(txt_numero_cupom, [this] { txt_numero_cupom_GotFocus(); })
        .keyPress(txt_numero_cupom, [this](int& k) { txt_numero_cupom_KeyPress(k); })
        .gotFocus(txt_ordem, [this] { txt_ordem_GotFocus(); })
        .keyPress(txt_ordem, [this](int& k) { txt_ordem_KeyPress(k); })
        .gotFocus(cbo_periodo, [this] { cbo_periodo_GotFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .gotFocus(cbo_tipo_movimento, [this] { cbo_tipo_movimento_GotFocus(); })
        .keyPress(cbo_tipo_movimento, [this](int& k) { cbo_tipo_movimento_KeyPress(k); })
        .gotFocus(txt_funcionario_ponto, [this] { txt_funcionario_ponto_GotFocus(); })
        .keyPress(txt_funcionario_ponto, [this](int& k) { txt_funcionario_ponto_KeyPress(k); })
        .lostFocus(txt_funcionario_ponto, [this] { txt_funcionario_ponto_LostFocus(); })
        .keyPress(dtcboFuncionario, [this](int& k) { dtcboFuncionario_KeyPress(k); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .gotFocus(txt_senha_ponto, [this] { txt_senha_ponto_GotFocus(); })
        .keyPress(txt_senha_ponto, [this](int& k) { txt_senha_ponto_KeyPress(k); })
        .click(cmd_ok_ponto, [this] { cmd_ok_ponto_Click(); })
        .click(cmd_cancelar_ponto, [this] { cmd_cancelar_ponto_Click(); })
        .click(cmd_senha, [this] { cmd_senha_Click(); })
        .click(cmdCaixa, [this] { cmdCaixa_Click(); })
        .click(cmd_fecha_caixa, [this] { cmd_fecha_caixa_Click(); });
    // This button is created only with separate frames.
    if (Command1) w.click(Command1, [this] { Command1_Click(); });
    ligaEventosItem();
    ligaEventosFechamento();
}

// --- Lists ----------------------------------------------------------------------------------------

void TelaVendaConveniencia::CarregaPeriodos()
{
    cbo_periodo->clear();
    // The item data is the period itself, while its position is the period minus one: period 3
    // sits at index 2. periodoEscolhido() relies on the first and PreparaVenda() on the second, so
    // the list must stay complete and in order.
    for (int i = 1; i <= 4; ++i) cbo_periodo->addItem(QString::number(i), i);
    cbo_periodo->setCurrentIndex(-1);
}

// The item data carries the movement code, through which ExisteCupom() and PreparaVenda() select
// an entry. Code 4 must stay in the list, as it is the default for a new sale.
void TelaVendaConveniencia::CarregaTiposMovimento()
{
    cbo_tipo_movimento->clear();
    cbo_tipo_movimento->addItem(QStringLiteral("1 Caixa de combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 Caixa de óleo/diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 Caixa de Troca de Óleo"), 3);
    cbo_tipo_movimento->addItem(QStringLiteral("4 Conveniencia"), 4);
    cbo_tipo_movimento->setCurrentIndex(-1);
}

// Refills the lists from scratch and leaves them with nothing selected, so that the first entry is
// not taken as a choice. Codes are stored as item data beside the names.
void TelaVendaConveniencia::preencheListas()
{
    CarregaPeriodos();
    CarregaTiposMovimento();
    CarregaFormasPagamento();

    dtcboProduto->clear();
    // Takes the products that are not inactive and are marked as exclusive to the shop.
    const auto pr = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE Inativo = ? AND [Exclusivo Loja] = ? ORDER BY Nome"), {0, 1});
    for (int i = 0; i < pr.count(); ++i)
        dtcboProduto->addItem(pr.at(i, QStringLiteral("Nome")).toString(), pr.at(i, QStringLiteral("Codigo")).toInt());
    dtcboProduto->setCurrentIndex(-1);

    dtcboFuncionario->clear();
    // Restricted to the current company and to status "A". The list is filled on load, so a later
    // change of company does not refresh it here.
    const auto fu = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY Nome"),
        {gEmpresa, QStringLiteral("A")});
    for (int i = 0; i < fu.count(); ++i)
        dtcboFuncionario->addItem(fu.at(i, QStringLiteral("Nome")).toString(), fu.at(i, QStringLiteral("Codigo")).toInt());
    dtcboFuncionario->setCurrentIndex(-1);

    dtcboCliente->clear();
    const auto cl = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE Inativo = ? ORDER BY [Razao Social]"), {0});
    for (int i = 0; i < cl.count(); ++i)
        dtcboCliente->addItem(cl.at(i, QStringLiteral("Razao Social")).toString(), cl.at(i, QStringLiteral("Codigo")).toInt());
    dtcboCliente->setCurrentIndex(-1);
}

// --- Life of the window ---------------------------------------------------------------------------

void TelaVendaConveniencia::Form_Load()
{
    // Cleared on load so that closing asks for confirmation unless Form_Activate() finds no usable
    // company.
    fechaSemPerguntar_ = false;
    status_ = kvt::pos_services::RolagemStatus(0);
    CentralizaForm(this);
    preencheListas();
    // Only the order variant reads this setting; the other leaves `marcaGaveta` untouched here.
    if (pol_->leMarcaGaveta)
        caixa_.marcaGaveta = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Impressora Fiscal"), gArquivoIni).trimmed();
    // No sale is open at the start, so the button frame is shown and the first entry will take a
    // new number.
    estado_ = QStringLiteral("F");
    MostraBotoes(true);
    totalBruto_ = kvt::Currency();
    // The option is on only for the exact text "SIM"; other spellings, lower case or an absent
    // setting leave it off.
    caixa_.guardaData =
        LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Venda de Conveniencia por Planilha"), gArquivoIni) == u"SIM";
    if (frmDadosECF) frmDadosECF->setVisible(false);
    detalhesVisiveis_ = false;
    frmFechamentoCupom->setVisible(false);
    // Timer2 feeds the status line through Timer2_Timer(). Interval and status_ are set before it
    // is enabled, so the first tick finds both ready.
    Timer2.setInterval(10);
    Timer2.setEnabled(true);
}

// Takes one of two paths. Coming back to the window for the same company refreshes the permitted
// dates and periods and leaves the entry as it was. A first activation or another company reads
// the cash settings, shows the last sale and starts the login.
void TelaVendaConveniencia::Form_Activate()
{
    if (!TestaEmpresa()) {
        // Set before unloadMe() so that Form_QueryUnload() lets the window close without its
        // question.
        fechaSemPerguntar_ = true;
        wiring_->unloadMe();
        return;
    }
    // A change of company cancels the re-entry, because the cash box, last sale and operator on
    // the screen belong to the previous one.
    if (gEmpresa != empresaAtivada_) reentrada_ = false;
    if (reentrada_) {
        reentrada_ = false;
        cLiberacaoDigitacao l;
        // If no record is found, the four globals keep their earlier values.
        if (l.LocalizarCodigo(gEmpresa, 3)) {
            gDataInicial = l.DataInicial;
            gDataFinal = l.DataFinal;
            gPeriodoInicial = l.PeriodoInicial;
            gPeriodoFinal = l.PeriodoFinal;
        }
        return;
    }
    if (!CarregaConfiguracaoCaixa()) return;
    // Recorded only after the settings were read. If that fails for a new company, the next
    // activation still sees a different company and tries the full path again.
    empresaAtivada_ = gEmpresa;
    // Depends on the island and origin in `caixa_`, so it must come after the settings are loaded.
    BuscaDados();
    MostraLogin();
}

// Leaving the window, even for one of the program's own dialogs that deactivates it, makes the
// next activation a return instead of a fresh start.
void TelaVendaConveniencia::Form_Deactivate() { reentrada_ = true; }

void TelaVendaConveniencia::Form_QueryUnload(int& cancel, int)
{
    if (fechaSemPerguntar_) return;
    // "No" is the default button, so a stray Enter keeps the window open. An answer other than
    // "Yes" sets `cancel`, which stops the close.
    if (MsgBox(pol_->perguntaSair, kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2, pol_->tituloSair) !=
        kvt::ui::vbYes)
        cancel = 1;
}

void TelaVendaConveniencia::Form_Unload(int&) { LiberaObjetos(); }

// Stops the timer so that it no longer writes to the status label, and drops the employee of this
// session. The employee object is replaced by an empty one instead of being reset to null, so
// `funcionario_` can still be dereferenced.
void TelaVendaConveniencia::LiberaObjetos()
{
    reentrada_ = false;
    Timer2.setEnabled(false);
    funcionarioCarregado_ = false;
    funcionario_ = std::make_unique<cFuncionario>();
}

void TelaVendaConveniencia::defineStatus(const QString& hint) { status_.define(hint); }

void TelaVendaConveniencia::Timer2_Timer()
{
    const QString t = status_.passo();
    // A null string leaves the label alone, while one that is empty but not null clears it.
    if (!t.isNull()) lbl_mensagem->setText(t);
}

// The control is also the timer's context object, so the pending call is dropped if the control is
// destroyed first.
void TelaVendaConveniencia::focaDepois(QWidget* w)
{
    // A focus asked for inside a focus handler moves once the handler has returned.
    QTimer::singleShot(0, w, [w] {
        // Checked when the timer fires, not when it was asked for, since the control may have been
        // hidden or disabled in between.
        if (w->isEnabled() && w->isVisible()) w->setFocus();
    });
}

void TelaVendaConveniencia::MostraBotoes(bool visivel) { frm_botoes->setVisible(visivel); }

// --- The entry -------------------------------------------------------------------------------------

void TelaVendaConveniencia::LimpaCampos()
{
    for (QLineEdit* e : {txt_numero_cupom, txt_ordem, txt_produto, txt_valor_unitario, txt_quantidade, txt_valor_total,
                         txtCliente, txt_valor_desconto, txt_valor_recebido})
        e->clear();
    lbl_valor_compra->clear();
    lbl_valor_troco->clear();
    msk_data->clear();
    msk_hora->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    dtcboProduto->setCurrentIndex(-1);
    dtcboCliente->setCurrentIndex(-1);
    produtoLido_ = false;   // an empty code box is a new entry
}

QDate TelaVendaConveniencia::dataDigitada() const { return kvt::shell::DataDoCampo(msk_data); }

// Returns 0 when no period is selected; the list's own values run from 1 to 4.
int TelaVendaConveniencia::periodoEscolhido() const
{
    return cbo_periodo->currentIndex() >= 0 ? cbo_periodo->currentData().toInt() : 0;
}

// Chooses number, item order and date for the next entry and shows them. An open sale keeps its
// number and takes the next order; otherwise the number follows the last sale of this island and
// origin, and the order is 1. Nothing is written to the database here. On an exception the number
// box is left empty, which is how PreparaVenda() learns of the failure.
void TelaVendaConveniencia::CriaNovaVenda()
{
    try {
        // These defaults serve the first sale, when no earlier one is found.
        int numero = 1, ordem = 1;
        if (estado_ == u"A") {
            // Copied before LocalizarUltimo() is called on the next line, as that call reloads
            // `venda_`.
            numero = venda_.NumeroCupom;
            // One variant reads the last line again and adds one, so a last order of 3 gives 4;
            // when nothing is found it begins at 1. The other counts on from the line already held
            // in `venda_`.
            if (pol_->ordemDoUltimoDoCaixa) ordem = venda_.LocalizarUltimo(gEmpresa, caixa_.ilha, caixa_.origem) ? venda_.Ordem + 1 : 1;
            else ordem = venda_.Ordem + 1;
        } else if (venda_.LocalizarUltimo(gEmpresa, caixa_.ilha, caixa_.origem)) {
            // A closed sale numbered 120 makes the next one 121.
            numero = venda_.NumeroCupom + 1;
        }
        // An open sale keeps its own date past midnight: its next item joins it, never a sale of
        // the same number on the new day.
        const QDate data = estado_ == u"A" && dataVenda_.isValid()                  ? dataVenda_
                           : caixa_.guardaData && dataGuardada_.isValid()          ? dataGuardada_
                                                                                   : kvt::clock::today();
        // With `guardaData` on, the next new sale takes this date again in place of today's.
        // msk_data_LostFocus() can replace it with a typed one.
        dataGuardada_ = data;

        // A key already used keeps its line (posted to stock and ledger): the entry moves on to the
        // next free item of the open sale, or the next free number.
        cMovimentoVendaConveniencia existente;
        // Uses a separate record object so that the check does not disturb the position of
        // `venda_`.
        if (existente.LocalizarCodigo(gEmpresa, numero, data, caixa_.ilha, caixa_.origem, ordem)) {
            MsgBox(QStringLiteral("Venda de Conveniência Existente."), kvt::ui::vbInformation, kIntegridade);
            if (estado_ == u"A") {
                // Takes the highest order plus one, so gaps are not refilled: items 1, 2 and 4
                // give 5. COALESCE turns a sale without lines into order 1.
                const auto proxima = gConexao->ExecutaEscalar(
                    QStringLiteral("SELECT COALESCE(MAX(Ordem), 0) + 1 FROM Movimento_Venda_Conveniencia WHERE Empresa = ?"
                                   " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?"),
                    {gEmpresa, numero, data, caixa_.ilha, caixa_.origem});
                ordem = qMax(1, proxima.toInt());
            } else {
                while (existente.LocalizarCodigo(gEmpresa, numero, data, caixa_.ilha, caixa_.origem, ordem)) ++numero;
            }
        }
        txt_numero_cupom->setText(QString::number(numero));
        txt_ordem->setText(QString::number(ordem));
        msk_data->setText(Format(data, QStringLiteral("dd/mm/yyyy")));
        msk_hora->setText(Format(kvt::clock::time(), QStringLiteral("hh:mm:ss")));
    } catch (const std::exception&) {
        // The empty box is the failure signal for PreparaVenda(), so it must be cleared even if an
        // earlier number was showing.
        txt_numero_cupom->clear();
        MsgBox(pol_->erroNumeracao, kvt::ui::vbCritical, QStringLiteral("Erro Grave!"));
    }
}

// Besides answering whether the sale exists, it copies that sale's period and movement type into
// the lists. It looks under `dataVenda_`, not under the date shown in the box. An empty or
// non-numeric number converts to 0 and returns false.
bool TelaVendaConveniencia::ExisteCupom()
{
    cMovimentoVendaConveniencia v;
    const int numero = txt_numero_cupom->text().trimmed().toInt();
    if (numero <= 0 || !v.LocalizarCupom(gEmpresa, numero, dataVenda_, caixa_.ilha, caixa_.origem)) return false;
    // The stored value is text, hence the trim and conversion. A code that is not in the list
    // gives -1 and leaves nothing selected.
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(v.Periodo.trimmed().toInt()));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(v.TipoMovimento.trimmed().toInt()));
    return true;
}

// Prepares the window for the next item. The order matters: the fields are cleared first,
// CriaNovaVenda() then fills in the number, and ExisteCupom() reads that number back from its box.
void TelaVendaConveniencia::PreparaVenda()
{
    LimpaCampos();
    CriaNovaVenda();
    // A sale not yet stored has no type of its own, so it starts with the convenience type.
    if (!ExisteCupom()) cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(4));
    if (txt_produto->isEnabled() && txt_produto->isVisible()) txt_produto->setFocus();
    if (!txt_numero_cupom->text().trimmed().isEmpty()) {
        // The permitted period replaces the one ExisteCupom() may have chosen. Period "2" becomes
        // index 1; a blank or a value outside the list selects nothing.
        const int i = gPeriodoInicial.trimmed().toInt() - 1;
        cbo_periodo->setCurrentIndex(i >= 0 && i < cbo_periodo->count() ? i : -1);
    } else {
        frmFechamentoCupom->setVisible(true);
        frmFechamentoCupom->setEnabled(true);
        frmFechamentoCupom->raise();
    }
    // Read after the selection above, so the title and tooltip carry the period now in force, or 0
    // when none is selected.
    const QString periodo = QString::number(periodoEscolhido());
    const QString data = Format(gDataInicial, QStringLiteral("dd/mm/yyyy"));
    setWindowTitle(pol_->prefixoLegenda + operadorNome_ + QStringLiteral(" | Caixa: ") + periodo + QStringLiteral(" Em: ") + data);
    cmd_fecha_caixa->setToolTip(QStringLiteral("Fechamento do Caixa: ") + periodo + QStringLiteral(" de: ") + data);
    if (pol_->alternaBotoesVenda) {
        // With an open sale the window offers to finalize it; without one it offers cancellation.
        // The two buttons are never visible together in this variant, while the order variant
        // leaves them as they are.
        const bool aberta = estado_ == u"A";
        cmdCancelaVenda->setVisible(!aberta);
        cmdFinalizaVenda->setVisible(aberta);
    }
}

// Positions `venda_` on the last sale of this island and origin and keeps its date and number,
// which later entries and lookups use. Returns false with cleared fields when there is no sale
// yet.
bool TelaVendaConveniencia::BuscaDados()
{
    if (venda_.LocalizarUltimo(gEmpresa, caixa_.ilha, caixa_.origem)) {
        dataVenda_ = venda_.Data;
        numeroVenda_ = venda_.NumeroCupom;
        MontaTextoVenda(numeroVenda_, dataVenda_);
        return true;
    }
    LimpaCampos();
    return false;
}

// On success `venda_` holds the requested line, so callers work with that member afterwards. On
// failure the user has already been told, and the caller need only stop.
bool TelaVendaConveniencia::BuscaRegistro(int numero, const QDate& data, int ordem)
{
    if (venda_.LocalizarCodigo(gEmpresa, numero, data, caixa_.ilha, caixa_.origem, ordem)) return true;
    MsgBox(pol_->erroLocalizar, kvt::ui::vbInformation, kIntegridade);
    return false;
}

// From here on CriaNovaVenda() adds items to the same number. Hiding the button frame keeps cash
// entries, cash closing and password change out of reach while the sale is open.
void TelaVendaConveniencia::AbreVenda()
{
    estado_ = QStringLiteral("A");
    MostraBotoes(false);
}

// Rebuilds the text from the stored lines, so it shows what the database holds and not what is in
// the entry fields. It also refreshes `totalBruto_`, and must be called again after lines are
// added or cancelled.
void TelaVendaConveniencia::MontaTextoVenda(int numero, const QDate& data)
{
    const auto linhas = LinhasTextoVenda(gEmpresa, numero, data, caixa_.ilha, caixa_.origem, caixa_.serieEcf);
    const QString nome = LeIni(QStringLiteral("REVENDA"), QStringLiteral("Nome"), gArquivoIni).trimmed();
    const QString fone = LeIni(QStringLiteral("REVENDA"), QStringLiteral("Telefone"), gArquivoIni).trimmed();
    const TextoVenda t = MontaTexto(linhas, pol_->totaisEmRotulos, nome, fone);
    for (int i = 0; i < t.aliquotasFaltando; ++i)
        MsgBox(QStringLiteral("Não foi possível localizar a alíquota!"), kvt::ui::vbInformation, kIntegridade);
    // A sale without lines leaves the previous text, labels and total in place.
    if (t.linhas == 0) return;
    textoVenda_ = t.texto;
    totalBruto_ = t.totalBruto;
    QString mostrado = t.texto;
    // The stored text keeps its CR LF line ends; the copy for the screen needs only the LF.
    mostrado.remove(QLatin1Char('\r'));
    txt_cupom_fiscal->setPlainText(mostrado);
    // The labels below do not exist in the order variant.
    if (!pol_->totaisEmRotulos) return;
    // The flags separate a value that was set to empty from one that was not set. Without them, a
    // label meant to keep its value would be blanked.
    if (t.defineRotulos) lblTotCompra2->setText(t.totalCompra);
    if (t.defineRecebido) {
        lblTotValorRecebido2->setText(t.valorRecebido);
        lblTotTroco2->setText(t.troco);
    }
    lblContato->setText(t.contato);
    // The supplier's name stands in the text's last line, so putting the cursor on it brings the
    // end of the sale into view.
    QTextCursor c = txt_cupom_fiscal->document()->find(NomeFornecedor(), 0, QTextDocument::FindCaseSensitively);
    if (!c.isNull()) txt_cupom_fiscal->setTextCursor(c);
}

// --- Header fields ---------------------------------------------------------------------------------

void TelaVendaConveniencia::msk_data_GotFocus()
{
    // Users of a level other than 1 cannot stay in the header fields: the focus goes from date to
    // time, number, order and finally the period. The move is deferred because this code runs
    // inside a focus event.
    if (gNivelAcessoUsuario != 1) {
        focaDepois(msk_hora->isEnabled() ? static_cast<QWidget*>(msk_hora) : txt_numero_cupom);
        return;
    }
    // Selects the day and month, five characters of "dd/mm/yyyy", so that typing replaces them and
    // the year stays.
    msk_data->setSelection(0, 5);
}

void TelaVendaConveniencia::msk_data_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_produto->setFocus();
}

void TelaVendaConveniencia::msk_data_LostFocus()
{
    const QDate d = dataDigitada();
    // An incomplete or invalid date is not stored, so the last valid one remains in use.
    if (d.isValid()) dataGuardada_ = d;
}

void TelaVendaConveniencia::msk_hora_GotFocus()
{
    if (gNivelAcessoUsuario != 1) focaDepois(txt_numero_cupom);
}

void TelaVendaConveniencia::msk_hora_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cbo_periodo->setFocus();
}

void TelaVendaConveniencia::txt_numero_cupom_GotFocus()
{
    // Part of the same chain of focus moves: other levels go on to the order field, whose handler
    // passes them to the period.
    if (gNivelAcessoUsuario != 1) {
        focaDepois(txt_ordem);
        return;
    }
    txt_numero_cupom->selectAll();
}

void TelaVendaConveniencia::txt_numero_cupom_KeyPress(int& k)
{
    // Enter is handled before the filter, which receives the remaining keys.
    if (k == 13) {
        k = 0;
        msk_data->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void TelaVendaConveniencia::txt_ordem_GotFocus()
{
    if (gNivelAcessoUsuario != 1) focaDepois(cbo_periodo);
}

void TelaVendaConveniencia::txt_ordem_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        cbo_periodo->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void TelaVendaConveniencia::cbo_periodo_GotFocus() { defineStatus(QStringLiteral("Selecione o período do movimento.")); }

void TelaVendaConveniencia::cbo_periodo_KeyPress(int& k)
{
    // Enter is swallowed here without moving the focus.
    if (k == 13) k = 0;
}

void TelaVendaConveniencia::cbo_tipo_movimento_GotFocus()
{
    defineStatus(QStringLiteral("Selecione o tipo do movimento ou Tecle Esc para sair."));
}

void TelaVendaConveniencia::cbo_tipo_movimento_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txt_produto->setFocus();
    } else if (k == 27) {
        k = 0;
        // Goes through the normal unload, so the exit question is still asked and can keep the
        // window open.
        wiring_->unloadMe();
    }
}

// Toggles a flag of its own instead of asking the frame, since isVisible() is also false while the
// parent window is hidden. frmDadosECF needs no null test because this button is created under the
// same policy flag as the frame.
void TelaVendaConveniencia::Command1_Click()
{
    detalhesVisiveis_ = !detalhesVisiveis_;
    frmDadosECF->setVisible(detalhesVisiveis_);
}

}  // namespace kvt::convenience
