#include "pumps/movimento_afericao.h"

#include "pumps/bombas_comum.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLivroLmc.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/movimenta_registro.h"
#include "records/reprocesso.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <algorithm>
#include <memory>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::Botao;
using kvt::shell::Campo;
namespace ui = kvt::ui;

namespace {

const QString kValor = QStringLiteral("###,##0.00");
const QString kIntegracao = QStringLiteral("AFERIÇÃO");

}  // namespace

movimento_afericao::movimento_afericao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("movimento_afericao"));
    setWindowTitle(QStringLiteral("Movimentação de Aferição/Devolução/Transferência"));

    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txtData = Campo(frm_dados, "txtData");
    cbo_periodo = new QComboBox(frm_dados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    cboIlha = new QComboBox(frm_dados);
    cboIlha->setObjectName(QStringLiteral("cboIlha"));
    cbo_bomba = new QComboBox(frm_dados);
    cbo_bomba->setObjectName(QStringLiteral("cbo_bomba"));
    txtQuantidade = Campo(frm_dados, "txtQuantidade");
    txt_valor_litro = Campo(frm_dados, "txt_valor_litro");
    txt_valor_total = Campo(frm_dados, "txt_valor_total");
    for (QLineEdit* c : {txtQuantidade, txt_valor_litro, txt_valor_total}) c->setAlignment(Qt::AlignRight);
    chk_transferencia = new QCheckBox(QStringLiteral("&Transferência"), frm_dados);
    chk_transferencia->setObjectName(QStringLiteral("chk_transferencia"));
    chk_transferencia->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    lbl_total = new QLabel(frm_dados);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmd_transfere_dados_lmc = Botao(frm_dados, "cmd_transfere_dados_lmc", QStringLiteral("&Transfere p/ LMC"));

    auto* grade = new QGridLayout(frm_dados);
    auto linha = [&](int l, int col, const char* rotulo, QWidget* w) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        if (!qobject_cast<QLabel*>(w)) r->setBuddy(w);
        grade->addWidget(r, l, col * 2);
        grade->addWidget(w, l, col * 2 + 1);
    };
    linha(0, 0, "&Data do movimento", txtData);
    linha(0, 1, "&Período", cbo_periodo);
    linha(1, 0, "I&lha", cboIlha);
    linha(1, 1, "&Bomba", cbo_bomba);
    linha(2, 0, "&Quantidade", txtQuantidade);
    linha(2, 1, "&Valor do Litro", txt_valor_litro);
    linha(3, 0, "Va&lor total", txt_valor_total);
    grade->addWidget(chk_transferencia, 3, 2, 1, 2);
    linha(4, 0, "Total", lbl_total);
    grade->addWidget(cmd_transfere_dados_lmc, 4, 2, 1, 2);

    cmd_novo = Botao(this, "cmd_novo", QStringLiteral("&Novo"));
    cmd_alterar = Botao(this, "cmd_alterar", QStringLiteral("&Alterar"));
    cmd_excluir = Botao(this, "cmd_excluir", QStringLiteral("&Excluir"));
    cmd_pesquisa = Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    frm_move = new QFrame(this);
    frm_move->setObjectName(QStringLiteral("frm_move"));
    cmd_primeiro = Botao(frm_move, "cmd_primeiro", QStringLiteral("|<"));
    cmd_anterior = Botao(frm_move, "cmd_anterior", QStringLiteral("<"));
    cmd_proximo = Botao(frm_move, "cmd_proximo", QStringLiteral(">"));
    cmd_ultimo = Botao(frm_move, "cmd_ultimo", QStringLiteral(">|"));
    auto* moves = new QHBoxLayout(frm_move);
    moves->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) moves->addWidget(b);
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancelar = Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, frm_move, cmd_ok,
                                                      cmd_cancelar, cmd_sair})
        botoes->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{frm_move, cmd_ok, cmd_cancelar}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frm_dados);
    raiz->addLayout(botoes);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .keyPress(txtData, [this](int& k) { txtData_KeyPress(k); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .keyPress(cboIlha, [this](int& k) { cboIlha_KeyPress(k); })
        .keyPress(cbo_bomba, [this](int& k) { cbo_bomba_KeyPress(k); })
        .lostFocus(cbo_bomba, [this] { cbo_bomba_LostFocus(); })
        .gotFocus(txtQuantidade, [this] { txtQuantidade_GotFocus(); })
        .keyPress(txtQuantidade, [this](int& k) { txtQuantidade_KeyPress(k); })
        .lostFocus(txtQuantidade, [this] { txtQuantidade_LostFocus(); })
        .gotFocus(txt_valor_litro, [this] { txt_valor_litro_GotFocus(); })
        .keyPress(txt_valor_litro, [this](int& k) { txt_valor_litro_KeyPress(k); })
        .lostFocus(txt_valor_litro, [this] { txt_valor_litro_LostFocus(); })
        .gotFocus(txt_valor_total, [this] { txt_valor_total_GotFocus(); })
        .keyPress(txt_valor_total, [this](int& k) { txt_valor_total_KeyPress(k); })
        .lostFocus(txt_valor_total, [this] { txt_valor_total_LostFocus(); })
        .keyPress(chk_transferencia, [this](int& k) { chk_transferencia_KeyPress(k); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_excluir, [this] { cmd_excluir_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .click(cmd_transfere_dados_lmc, [this] { cmd_transfere_dados_lmc_Click(); });
    frm_dados->setEnabled(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    resize(640, 280);
}

movimento_afericao::~movimento_afericao() = default;

int movimento_afericao::Periodo() const { return cbo_periodo->currentIndex() < 0 ? 0 : cbo_periodo->currentData().toInt(); }
int movimento_afericao::Ilha() const { return cboIlha->currentIndex() < 0 ? 0 : cboIlha->currentData().toInt(); }
int movimento_afericao::Bomba() const { return cbo_bomba->currentIndex() < 0 ? 0 : cbo_bomba->currentData().toInt(); }

void movimento_afericao::MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) ui::MsgBox(a.texto, a.estilo, a.titulo);
}

// Load, activation, close ---------------------------------------------------------------------------

void movimento_afericao::Form_Load()
{
    CentralizaForm(this);
    if (gNomeUsuario == u"L.M.C.") {
        tabela_ = QStringLiteral("Movimento_Afericao_LMC");
        setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    } else {
        tabela_ = QStringLiteral("Movimento_Afericao");
    }
    mov_.setTabela(tabela_);
    lancaCaixa_ = tabela_ == u"Movimento_Afericao";
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Tipo de Combustivel] FROM Bomba WHERE Empresa = ? ORDER BY Codigo"), {gEmpresa});
    cCombustivel combustivel;
    for (int r = 0; r < rs.count(); ++r) {
        const QString nome = combustivel.LocalizarCodigo(gEmpresa, rs.at(r, 1).toString()) ? combustivel.Nome
                                                                                              : QStringLiteral("Não Cadastrado");
        cbo_bomba->addItem(QString::number(rs.at(r, 0).toInt()) + QStringLiteral(" - ") + nome, rs.at(r, 0).toInt());
    }
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa))
        for (int i = 1; i <= c.QuantidadeIlhas; ++i) cboIlha->addItem(QString::number(i), i);
    for (QComboBox* b : {cbo_periodo, cboIlha, cbo_bomba}) b->setCurrentIndex(-1);
    usuarioCaixa_ = gUsuario;
}

void movimento_afericao::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1);
    if (desativada_) {
        desativada_ = false;
        return;
    }
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    const bool primeira = !ativada_;
    ativada_ = true;
    if (primeira && RetiraGString(1) == u"CaixaPista") {
        IniciaRequisicao();
        return;
    }
    if (mov_.LocalizarUltimo(gEmpresa)) {
        HabilitaBotoes();
        MostraRegistro();
    } else {
        SomenteNovoSair();
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

void movimento_afericao::Form_Deactivate() { desativada_ = true; }

void movimento_afericao::Form_Unload(int&)
{
    if (fechada_) return;
    fechada_ = true;
    GravaAuditoria(1, objectName(), 11);
    // The companion program learns that the screen ended, whoever opened it.
    GravaRetornoFim();
}

void movimento_afericao::Fecha() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void movimento_afericao::cmd_sair_Click() { Fecha(); }

void movimento_afericao::IniciaRequisicao()
{
    const QString pedido = gString;
    requisicao_ = true;
    acao_ = RetiraCampoTexto(2, pedido);
    dataRequisicao_ = LeData(RetiraCampoTexto(3, pedido));
    periodoRequisicao_ = RetiraCampoTexto(4, pedido).toInt();
    bool ok = false;
    const int tipo = RetiraCampoTexto(5, pedido).toInt(&ok);
    if (ok) tipoMovimento_ = tipo;
    ilhaRequisicao_ = RetiraCampoTexto(6, pedido).toInt();
    const int origem = RetiraCampoTexto(7, pedido).toInt(&ok);
    if (ok) origem_ = origem;
    const int campoUsuario = acao_ == u"Incluir" ? 8 : 9;
    const int usuario = RetiraCampoTexto(campoUsuario, pedido).toInt(&ok);
    if (ok) usuarioCaixa_ = usuario;
    const int bomba = RetiraCampoTexto(8, pedido).toInt();
    gString.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{txtData, cbo_periodo, cboIlha}) w->setEnabled(false);
    if (acao_ == u"Incluir") {
        cmd_novo_Click();
    } else if (acao_ == u"Alterar" || acao_ == u"Excluir") {
        if (mov_.LocalizarCodigo(gEmpresa, dataRequisicao_, periodoRequisicao_, bomba, false)) {
            HabilitaBotoes();
            MostraRegistro();
        }
        if (acao_ == u"Alterar") cmd_alterar_Click();
        else cmd_excluir_Click();
    }
}

// Keys ------------------------------------------------------------------------------------------------

void movimento_afericao::Form_KeyDown(int& keyCode, int shift)
{
    TeclaMovimento(keyCode, shift, modo_ == Navegando,
                   {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo,
                    cmd_ok, cmd_cancelar});
}

void movimento_afericao::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;
    keyAscii = 0;
    ProcessaAfericao();
}

// States -----------------------------------------------------------------------------------------------

void movimento_afericao::HabilitaBotoes()
{
    const bool fora = kvt::shell::EmpresaForaDaLiberacao();
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir}) b->setEnabled(!fora);
    cmd_pesquisa->setEnabled(true);
    cmd_sair->setEnabled(true);
    cmd_alterar->setVisible(true);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    frm_move->setVisible(true);
}

void movimento_afericao::SomenteNovoSair()
{
    for (QPushButton* b : {cmd_alterar, cmd_excluir, cmd_pesquisa}) b->setEnabled(false);
    cmd_novo->setEnabled(true);
    cmd_sair->setEnabled(true);
    frm_move->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    // Nothing shown yet: the data frame (and the transfer to the LMC set in it) stays open.
    frm_dados->setEnabled(true);
    temChave_ = false;
}

void movimento_afericao::DireitosRegistro()
{
    if (gNivelAcessoUsuario == 5) {
        const bool dentro = gEmpresa >= gEmpresaInicial && gEmpresa <= gEmpresaFinal && chaveData_ >= gDataInicial &&
                            chaveData_ <= gDataFinal && chavePeriodo_ >= gPeriodoInicial.toInt() &&
                            chavePeriodo_ <= gPeriodoFinal.toInt();
        cmd_alterar->setEnabled(dentro);
        cmd_excluir->setEnabled(dentro);
    } else {
        cmd_alterar->setEnabled(true);
        cmd_excluir->setEnabled(true);
    }
    if (gNomeUsuario == u"L.M.C.") {
        cLivroLmc livro;
        const bool aberto = livro.BuscaLiberacaoLmc(gEmpresa, chaveCombustivel_, chaveData_) == u"NAO";
        cmd_alterar->setEnabled(aberto);
        cmd_excluir->setEnabled(aberto);
    }
}

void movimento_afericao::LimpaCampos()
{
    cbo_bomba->setCurrentIndex(-1);
    for (QLineEdit* c : {txtQuantidade, txt_valor_litro, txt_valor_total}) c->clear();
    chk_transferencia->setChecked(false);
    lbl_total->clear();
    if (!gravou_) {
        txtData->clear();
        cbo_periodo->setCurrentIndex(-1);
        cboIlha->setCurrentIndex(-1);
    }
}

void movimento_afericao::MostraRegistro()
{
    temChave_ = true;
    chaveData_ = mov_.Data;
    chavePeriodo_ = mov_.Periodo;
    chaveBomba_ = mov_.CodigoBomba;
    chaveIlha_ = mov_.NumeroIlha;
    chaveTransferencia_ = mov_.Transferencia;
    chaveCombustivel_ = mov_.TipoCombustivel;
    chaveValor_ = mov_.ValorTotal;
    chaveNumeroCaixa_ = mov_.NumeroMovimentoCaixaDebito;
    txtData->setText(TextoData(mov_.Data));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(mov_.Periodo));
    cboIlha->setCurrentIndex(cboIlha->findData(mov_.NumeroIlha));
    cBomba bomba;
    cbo_bomba->setCurrentIndex(bomba.LocalizarCodigo(mov_.Empresa, mov_.CodigoBomba) ? cbo_bomba->findData(bomba.Codigo) : -1);
    txt_valor_litro->setText(Format(mov_.PrecoVenda, kPreco));
    txtQuantidade->setText(Format(mov_.Quantidade, kValor));
    txt_valor_total->setText(Format(mov_.ValorTotal, kValor));
    chk_transferencia->setChecked(mov_.Transferencia);
    lbl_total->setText(Format(mov_.TotalizaValor(gEmpresa, mov_.Data, mov_.Periodo, mov_.Transferencia), kValor));
    frm_dados->setEnabled(false);
    DireitosRegistro();
}

// Fields --------------------------------------------------------------------------------------------------

void movimento_afericao::txtData_GotFocus()
{
    if (modo_ == Incluindo && !EhData(txtData->text())) txtData->setText(TextoData(gDataDef.addDays(-1)));
    txtData->setText(RetiraBarrasData(txtData->text()));
    txtData->setSelection(0, 4);
}

void movimento_afericao::txtData_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_periodo->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
    if (keyAscii >= '0' && keyAscii <= '9' && txtData->text().size() - txtData->selectedText().size() >= 8) keyAscii = 0;
}

void movimento_afericao::txtData_LostFocus() { txtData->setText(FormataData(txtData->text().left(10))); }

void movimento_afericao::cbo_periodo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cboIlha->setFocus();
}

void movimento_afericao::cboIlha_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cbo_bomba->setFocus();
}

void movimento_afericao::cbo_bomba_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtQuantidade->setFocus();
}

void movimento_afericao::cbo_bomba_LostFocus()
{
    if (cbo_bomba->currentIndex() < 0) return;
    cBomba bomba;
    txt_valor_litro->setText(bomba.LocalizarCodigo(gEmpresa, Bomba()) ? Format(bomba.PrecoVenda, QStringLiteral("###0.0000"))
                                                                       : QStringLiteral("0"));
    if (modo_ != Incluindo) return;
    cMovimentoAfericao existe;
    existe.setTabela(tabela_);
    if (existe.LocalizarCodigo(gEmpresa, LeData(txtData->text()), Periodo(), Bomba(), chk_transferencia->isChecked())) {
        kvt::shell::RecusaCampo(
            QStringLiteral("Já existe aferição cadastrada com este código.\n\nMude o código informado."), cbo_bomba,
            QStringLiteral("Duplicidade de registro!"));
        cbo_bomba->setCurrentIndex(-1);
    }
}

void movimento_afericao::txtQuantidade_GotFocus() { txtQuantidade->selectAll(); }

void movimento_afericao::txtQuantidade_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_valor_total->setFocus();
        return;
    }
    FiltraTeclaDecimal(keyAscii);
}

void movimento_afericao::txtQuantidade_LostFocus()
{
    if (txtQuantidade->text().trimmed().isEmpty()) return;
    const auto litros = kvt::shell::FormataCaixaValor(txtQuantidade, kValor);
    const auto preco = kvt::shell::ValorDaCaixa(txt_valor_litro, 4);
    if (litros && preco) txt_valor_total->setText(Format(*litros * *preco, kValor));
}

void movimento_afericao::txt_valor_litro_GotFocus() { txt_valor_litro->selectAll(); }

void movimento_afericao::txt_valor_litro_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtQuantidade->setFocus();
}

void movimento_afericao::txt_valor_litro_LostFocus()
{
    kvt::shell::FormataCaixaValor(txt_valor_litro, kPreco, 4);
}

void movimento_afericao::txt_valor_total_GotFocus() { txt_valor_total->selectAll(); }

void movimento_afericao::txt_valor_total_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

void movimento_afericao::txt_valor_total_LostFocus()
{
    kvt::shell::FormataCaixaValor(txt_valor_total, kValor);
}

void movimento_afericao::chk_transferencia_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

// Novo, Alterar, Cancelar -------------------------------------------------------------------------------------

void movimento_afericao::cmd_novo_Click()
{
    GravaAuditoria(1, objectName(), 2);
    LimpaCampos();
    frm_dados->setEnabled(true);
    modo_ = Incluindo;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->setVisible(false);
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    if (requisicao_) {
        txtData->setText(TextoData(dataRequisicao_));
        cbo_periodo->setCurrentIndex(periodoRequisicao_ - 1);
        cboIlha->setCurrentIndex(ilhaRequisicao_ - 1);
        cbo_bomba->setFocus();
    } else if (gravou_) {
        cbo_bomba->setFocus();
    } else {
        txtData->setFocus();
    }
}

void movimento_afericao::cmd_alterar_Click()
{
    GravaAuditoria(1, objectName(), 3);
    modo_ = Alterando;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->setVisible(false);
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    frm_dados->setEnabled(true);
    txtQuantidade->setFocus();
}

void movimento_afericao::cmd_cancelar_Click()
{
    GravaAuditoria(1, objectName(), 9);
    modo_ = Navegando;
    if (requisicao_) {
        Fecha();
        return;
    }
    LimpaCampos();
    if (temChave_ && mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveTransferencia_)) {
        HabilitaBotoes();
        MostraRegistro();
        if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
    } else {
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

// Checks --------------------------------------------------------------------------------------------------------

bool movimento_afericao::ValidaCampos()
{
    auto recusa = [](const QString& m, QWidget* foco) { return kvt::shell::RecusaCampo(m, foco, kAtencao); };
    // A text that is no amount is refused as an amount not given.
    const auto valor = [](const QLineEdit* caixa, int casas) {
        return kvt::shell::ValorDaCaixa(caixa, casas).value_or(Currency{});
    };
    if (!EhData(txtData->text())) return recusa(QStringLiteral("Informe a data."), txtData);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Selecione o periodo."), cbo_periodo);
    if (cboIlha->currentIndex() < 0) return recusa(QStringLiteral("Selecione uma ilha."), cboIlha);
    if (cbo_bomba->currentIndex() < 0) return recusa(QStringLiteral("Selecione a bomba."), cbo_bomba);
    if (valor(txt_valor_litro, 4) <= Currency{})
        return recusa(QStringLiteral("Informe o valor do litro."), txt_valor_litro);
    if (valor(txtQuantidade, 2) <= Currency{})
        return recusa(QStringLiteral("Informe a quantidade."), txtQuantidade);
    if (valor(txt_valor_total, 2) <= Currency{})
        return recusa(QStringLiteral("Informe o valor total."), txt_valor_total);
    return true;
}

bool movimento_afericao::VerificaLiberacaoDigitacao2()
{
    const QDate data = LeData(txtData->text());
    if (requisicao_ && data == dataRequisicao_) return true;
    return kvt::shell::LiberacaoDigitacao(data, cbo_periodo->currentText(), txtData, cbo_periodo);
}

QString movimento_afericao::TextoRegistro() const
{
    return QStringLiteral("Dt:") + txtData->text() + QStringLiteral(" Per:") + cbo_periodo->currentText() + QStringLiteral(" Ilha:") +
           cboIlha->currentText() + QStringLiteral(" Vlr:") + txt_valor_total->text() + QStringLiteral(" Bico:") +
           QString::number(Bomba());
}

void movimento_afericao::PreencheRegistro(int numeroCaixa)
{
    cBomba bomba;
    const bool temBomba = bomba.LocalizarCodigo(gEmpresa, Bomba());
    mov_.Empresa = gEmpresa;
    mov_.Data = LeData(txtData->text());
    mov_.Periodo = Periodo();
    mov_.NumeroIlha = Ilha();
    mov_.CodigoBomba = Bomba();
    mov_.Quantidade = kvt::shell::ValorDaCaixa(txtQuantidade).value_or(Currency{});
    mov_.ValorTotal = kvt::shell::ValorDaCaixa(txt_valor_total).value_or(Currency{});
    mov_.PrecoVenda = kvt::shell::ValorDaCaixa(txt_valor_litro, 4).value_or(Currency{});
    mov_.PrecoCusto = temBomba ? bomba.PrecoCusto : Currency{};
    mov_.TipoCombustivel = temBomba ? bomba.TipoCombustivel : QString();
    mov_.Transferencia = chk_transferencia->isChecked();
    mov_.NumeroMovimentoCaixaCredito = numeroCaixa;
    mov_.NumeroMovimentoCaixaDebito = numeroCaixa;
}

// The cash entry --------------------------------------------------------------------------------------------------

LancamentoAfericao LancaAfericaoCaixa(const EntradaAfericao& a, const QString& valorDigitado)
{
    LancamentoAfericao l;
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(a.empresa, kIntegracao)) {
        l.mensagem = QStringLiteral("Não existe a integração=") + kIntegracao + u'.';
        l.titulo = QStringLiteral("Registro Inexistente");
        return l;
    }
    cMovimentoCaixaPista e;
    e.Empresa = a.empresa;
    e.Data = a.data;
    e.NumeroMovimento = 1;
    e.Valor = a.valor;
    e.NumeroDocumento = QString::number(a.bomba);
    e.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
    e.Complemento = a.litros + QStringLiteral(" lts bc:") + a.bombaTexto.left(23) + QStringLiteral(" per:") + QString::number(a.periodo);
    e.NumeroContaDebito = integracao.NumeroContaDebito;
    e.NumeroContaCredito = integracao.NumeroContaCredito;
    e.TipoMovimento = a.tipoMovimento;
    e.CodigoUsuario = a.usuario;
    e.Periodo = a.periodo;
    e.NumeroIlha = a.ilha;
    e.Chave = chave_pista::Afericao(a.bomba);
    e.Origem = a.origem;
    if (!a.dataDigitacao.isValid()) {
        e.DataDigitacao = kvt::clock::today();
        e.HoraDigitacao = kvt::clock::time();
        e.DataAlteracao = QDate();
        e.HoraAlteracao = QTime(0, 0);
    } else {
        e.DataDigitacao = a.dataDigitacao;
        e.HoraDigitacao = a.horaDigitacao;
        e.DataAlteracao = kvt::clock::today();
        e.HoraAlteracao = kvt::clock::time();
    }
    if (!e.Incluir()) {
        l.mensagem = QStringLiteral("Não foi integrado no caixa o valor=") + valorDigitado;
        l.titulo = QStringLiteral("Erro de Integridade");
        return l;
    }
    l.numero = e.NumeroMovimento;
    return l;
}

bool movimento_afericao::IncluiMovimentoCaixa(bool primeira, Avisos& avisos)
{
    numeroCaixa_ = 0;
    if (!lancaCaixa_) return true;
    EntradaAfericao a;
    a.empresa = gEmpresa;
    a.data = LeData(txtData->text());
    a.valor = kvt::shell::ValorDaCaixa(txt_valor_total).value_or(Currency{});
    a.bomba = Bomba();
    a.litros = txtQuantidade->text();
    a.bombaTexto = cbo_bomba->currentText();
    a.periodo = Periodo();
    a.ilha = Ilha();
    a.tipoMovimento = tipoMovimento_;
    a.usuario = usuarioCaixa_;
    a.origem = origem_;
    if (!primeira) {
        a.dataDigitacao = dataDigitacao_;
        a.horaDigitacao = horaDigitacao_;
    }
    const LancamentoAfericao l = LancaAfericaoCaixa(a, txt_valor_total->text());
    if (l.numero == 0) {
        avisos.push_back({l.mensagem, ui::vbInformation, l.titulo});
        return false;
    }
    numeroCaixa_ = l.numero;
    return true;
}

void movimento_afericao::ExcluiMovimentoCaixa(int numero, Avisos& avisos)
{
    if (!lancaCaixa_) return;
    cMovimentoCaixaPista e;
    if (!e.LocalizarCodigo(gEmpresa, chaveData_, numero)) {
        avisos.push_back({QStringLiteral("Não foi possível localizar o movimento do caixa!"), ui::vbInformation,
                          QStringLiteral("Erro de Integridade.")});
        return;
    }
    dataDigitacao_ = e.DataDigitacao;
    horaDigitacao_ = e.HoraDigitacao;
    if (!e.Excluir(gEmpresa, chaveData_, numero))
        avisos.push_back({QStringLiteral("Não foi excluído o movimento do caixa!"), ui::vbInformation,
                          QStringLiteral("Erro de Integridade.")});
}

// The cash entry's numbers are no choice of the user's: a re-posting renumbers them, and the entry
// withdrawn is the one the stored record names.
const QStringList movimento_afericao::kLivresAfericao{QStringLiteral("Numero do Movimento do Caixa Credito"),
                                                      QStringLiteral("Numero do Movimento do Caixa Debito")};

void movimento_afericao::MostraRecusa(kvt::records::Releitura lida)
{
    ui::MsgBox(kvt::records::TextoReleitura(lida), ui::vbExclamation, QStringLiteral("Atenção!"));
    modo_ = Navegando;
    if (lida == kvt::records::Releitura::Alterado &&
        mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveTransferencia_)) {
        HabilitaBotoes();
        MostraRegistro();
        cmd_alterar->setFocus();
        return;
    }
    MostraUltimo();
}

void movimento_afericao::MostraUltimo()
{
    LimpaCampos();
    if (mov_.LocalizarUltimo(gEmpresa)) {
        HabilitaBotoes();
        MostraRegistro();
    } else {
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

bool movimento_afericao::MovimentaEstoque(const QString& combustivel, Currency litros, int sinal, Avisos& avisos)
{
    cCombustivel c;
    if (!c.LocalizarCodigo(gEmpresa, combustivel)) return true;
    if (c.AtualizaQuantidade(gEmpresa, combustivel, sinal > 0 ? litros : Currency{} - litros)) return true;
    avisos.push_back({QStringLiteral("Não foi possível alterar este registro!"), ui::vbInformation,
                      QStringLiteral("Erro de Integridade")});
    return false;
}

// Ok ----------------------------------------------------------------------------------------------------------------

void movimento_afericao::cmd_ok_Click()
{
    try {
        if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return;
        Avisos avisos;
        const bool novo = modo_ == Incluindo;
        if (novo) GravaAuditoria(1, objectName(), 10, TextoRegistro());
        else {
            GravaAuditoria(1, objectName(), 10,
                           QStringLiteral("De: Dt:") + TextoData(chaveData_) + QStringLiteral(" Per:") + QString::number(chavePeriodo_) +
                               QStringLiteral(" Ilha:") + QString::number(chaveIlha_) + QStringLiteral(" Vlr:") +
                               TextoSimples(chaveValor_) + QStringLiteral(" Bico:") + QString::number(chaveBomba_));
            GravaAuditoria(1, objectName(), 10, QStringLiteral("Para: ") + TextoRegistro());
        }
        bool gravado = false;
        // The record as loaded: a refused save leaves it so, for the next Ok to compare.
        const cMovimentoAfericao mostrado = mov_;
        auto lida = kvt::records::Releitura::Mantido;
        {
            kvt::db::Transacao t(*gConexao);
            // A change starts from the record as stored, locked: one another workstation changed
            // or deleted since it was shown is refused; else the entry it names is withdrawn and
            // the litres it holds given back.
            cMovimentoAfericao guardado;
            if (t.aberta() && !novo) lida = guardado.ReleMostrado(mostrado, kLivresAfericao);
            if (t.aberta() && lida == kvt::records::Releitura::Mantido) {
                if (!novo) {
                    kvt::db::Passo passo(*gConexao);
                    ExcluiMovimentoCaixa(guardado.NumeroMovimentoCaixaDebito, avisos);
                    passo.Fecha();
                }
                bool estoque = novo || !guardado.Transferencia ||
                               MovimentaEstoque(guardado.TipoCombustivel, guardado.Quantidade, +1, avisos);
                bool integrado = false;
                {
                    // The cash entry is a step: refused, the record is saved without one.
                    kvt::db::Passo passo(*gConexao);
                    integrado = IncluiMovimentoCaixa(novo, avisos);
                    if (!passo.Fecha()) integrado = false;
                }
                if (!integrado) {
                    numeroCaixa_ = 0;
                    avisos.push_back({QStringLiteral("Não foi possível integrar com o Caixa!"), ui::vbInformation,
                                      QStringLiteral("Erro de Integridade.")});
                }
                PreencheRegistro(numeroCaixa_);
                if (!novo) {
                    cMovimentoAfericao editado = guardado;
                    editado.AplicaEdicoes(mostrado, mov_);
                    mov_ = editado;
                    mov_.NumeroMovimentoCaixaCredito = mov_.NumeroMovimentoCaixaDebito = numeroCaixa_;
                }
                const bool escrito = novo ? mov_.Incluir()
                                          : mov_.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_,
                                                         chaveTransferencia_ ? QStringLiteral("True") : QStringLiteral("False"));
                if (escrito && estoque && mov_.Transferencia)
                    estoque = MovimentaEstoque(mov_.TipoCombustivel, mov_.Quantidade, -1, avisos);
                if (escrito && estoque) gravado = t.Confirma();
            }
        }
        if (lida != kvt::records::Releitura::Mantido) {
            mov_ = mostrado;
            MostraRecusa(lida);
            if (requisicao_) Fecha();
            return;
        }
        if (!gravado) {
            mov_ = mostrado;
            // Nothing of the record stays: neither its cash entry nor its stock.
            avisos.erase(std::remove_if(avisos.begin(), avisos.end(),
                                        [](const Aviso& a) { return a.texto == u"Não foi possível integrar com o Caixa!"; }),
                         avisos.end());
            avisos.push_back({novo ? QStringLiteral("Não foi possível incluir este registro!")
                                   : QStringLiteral("Não foi possível alterar este registro!"),
                              ui::vbInformation, QStringLiteral("Erro de Verificação!")});
            MostraAvisos(avisos);
            modo_ = novo ? Incluindo : Alterando;
            for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
            frm_move->setVisible(false);
            cmd_ok->setVisible(true);
            cmd_cancelar->setVisible(true);
            return;
        }
        chaveData_ = mov_.Data;
        chavePeriodo_ = mov_.Periodo;
        chaveBomba_ = mov_.CodigoBomba;
        chaveTransferencia_ = mov_.Transferencia;
        chaveIlha_ = mov_.NumeroIlha;
        temChave_ = true;
        if (novo) gravou_ = true;
        MostraAvisos(avisos);
        if (!novo && requisicao_) {
            Fecha();
            return;
        }
        // The browse state once the record is saved (hiding Ok before would move the focus into
        // the fields being read).
        HabilitaBotoes();
        if (mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveTransferencia_)) MostraRegistro();
        else LimpaCampos();
        if (novo) {
            cmd_novo_Click();
            return;
        }
        modo_ = Navegando;
        cmd_alterar->setFocus();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()));
    }
}

// Excluir, Pesquisa, moves -----------------------------------------------------------------------------------------

void movimento_afericao::cmd_excluir_Click()
{
    GravaAuditoria(1, objectName(), 4);
    if (temChave_ && cbo_bomba->currentIndex() >= 0 &&
        ui::MsgBox(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Exclusão de Registro!")) == ui::vbYes) {
        GravaAuditoria(1, objectName(), 10, TextoRegistro());
        Avisos avisos;
        bool feito = false;
        auto lida = kvt::records::Releitura::Mantido;
        {
            kvt::db::Transacao t(*gConexao);
            cMovimentoAfericao guardado;
            if (t.aberta()) lida = guardado.ReleMostrado(mov_, kLivresAfericao);
            if (t.aberta() && lida == kvt::records::Releitura::Mantido) {
                {
                    kvt::db::Passo passo(*gConexao);
                    ExcluiMovimentoCaixa(guardado.NumeroMovimentoCaixaDebito, avisos);
                    passo.Fecha();
                }
                if (guardado.Excluir(gEmpresa, guardado.Data, guardado.Periodo, guardado.CodigoBomba,
                                     guardado.Transferencia ? QStringLiteral("True") : QStringLiteral("False")) &&
                    (!guardado.Transferencia || MovimentaEstoque(guardado.TipoCombustivel, guardado.Quantidade, +1, avisos)))
                    feito = t.Confirma();
            }
        }
        if (lida != kvt::records::Releitura::Mantido) {
            MostraRecusa(lida);
        } else if (!feito) {
            avisos.push_back({QStringLiteral("Registro não excluido!"), ui::vbInformation, QStringLiteral("Erro de Integridade!")});
            MostraAvisos(avisos);
        } else {
            MostraAvisos(avisos);
            MostraUltimo();
        }
    }
    if (requisicao_) Fecha();
}

void movimento_afericao::cmd_pesquisa_Click()
{
    GravaAuditoria(1, objectName(), 5);
    gString.clear();
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("consulta_movimento_afericao")));
    if (auto* d = qobject_cast<QDialog*>(tela.get())) ui::ShowModal(d);
    tela.reset();
    if (gString.isEmpty()) return;
    const QDate data = LeData(RetiraGString(1));
    const int periodo = RetiraGString(2).toInt(), bomba = RetiraGString(3).toInt();
    const bool transferencia = RetiraGString(4) == u"True";
    gString.clear();
    if (mov_.LocalizarCodigo(gEmpresa, data, periodo, bomba, transferencia)) {
        HabilitaBotoes();
        MostraRegistro();
    } else {
        LimpaCampos();
    }
}

void movimento_afericao::cmd_primeiro_Click()
{
    GravaAuditoria(1, objectName(), 12);
    if (!mov_.LocalizarPrimeiro(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    HabilitaBotoes();
    MostraRegistro();
    cmd_proximo->setFocus();
}

void movimento_afericao::cmd_anterior_Click()
{
    GravaAuditoria(1, objectName(), 13);
    if (!temChave_ || !mov_.LocalizarAnterior()) {
        cmd_proximo->setFocus();
        ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbExclamation, kAtencao);
        return;
    }
    HabilitaBotoes();
    MostraRegistro();
}

void movimento_afericao::cmd_proximo_Click()
{
    GravaAuditoria(1, objectName(), 14);
    if (!temChave_ || !mov_.LocalizarProximo()) {
        cmd_anterior->setFocus();
        ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbExclamation, kAtencao);
        return;
    }
    HabilitaBotoes();
    MostraRegistro();
}

void movimento_afericao::cmd_ultimo_Click()
{
    GravaAuditoria(1, objectName(), 15);
    if (!mov_.LocalizarUltimo(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    HabilitaBotoes();
    MostraRegistro();
    cmd_anterior->setFocus();
}

// The LMC transfer and the re-posting -------------------------------------------------------------------------------

void movimento_afericao::cmd_transfere_dados_lmc_Click()
{
    GravaAuditoria(1, objectName(), 23, QStringLiteral("Transferencia Para LMC"));
    bool feito = false;
    if (mov_.TransfereLmc(gEmpresa, true)) {
        GravaAuditoria(1, objectName(), 10, QStringLiteral("Empresa:") + QString::number(gEmpresa) + QStringLiteral(" A Partir de:") +
                                                TextoData(mov_.BuscaDataInicialLmc(gEmpresa)));
        feito = mov_.TransfereLmc(gEmpresa, false);
    }
    if (feito)
        ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa +
                       QStringLiteral("\nEstá com a aferição de combustível transferida para o L.M.C."),
                   ui::vbInformation, QStringLiteral("Transferência Concluida!"));
    else
        ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa +
                       QStringLiteral("\nNão tem aferição de combustível à ser transferida para o L.M.C."),
                   ui::vbInformation, QStringLiteral("Transferência Não Concluida!"));
    cmd_cancelar_Click();
    HabilitaBotoes();
    cmd_ultimo_Click();
}

void movimento_afericao::ProcessaAfericao()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"));
    try {
        // The current company's calibrations only; each withdraws its entry before posting anew.
        cMovimentoAfericao walk = mov_;
        if (!walk.LocalizarPrimeiro(gEmpresa)) {
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
            ui::MsgBox(QStringLiteral("Processamento Concluído!"));
            return;
        }
        Avisos avisos;
        bool integrado = false;
        bool alterado = false;
        // The record as stored at its turn, locked: its entry is the one withdrawn and its values
        // the ones posted, whatever another workstation changed since the walk read it. One
        // deleted meanwhile is passed over.
        kvt::records::ReprocessaPercurso(
            walk, [](const cMovimentoAfericao& m) { return m.Data >= kInicioReprocessamento; }, [] { return true; },
            [&](cMovimentoAfericao& linha) {
                mov_ = linha;
                MostraRegistro();
                dataDigitacao_ = QDate();
                horaDigitacao_ = QTime();
                if (chaveNumeroCaixa_ != 0) {
                    Avisos ignorados;
                    kvt::db::Passo passo(*gConexao);
                    ExcluiMovimentoCaixa(chaveNumeroCaixa_, ignorados);
                    passo.Fecha();
                }
                integrado = IncluiMovimentoCaixa(false, avisos);
                if (!integrado) return false;
                mov_.NumeroMovimentoCaixaCredito = numeroCaixa_;
                mov_.NumeroMovimentoCaixaDebito = numeroCaixa_;
                alterado = mov_.Alterar(gEmpresa, mov_.Data, mov_.Periodo, mov_.CodigoBomba,
                                        mov_.Transferencia ? QStringLiteral("True") : QStringLiteral("False"));
                return alterado;
            },
            [&](const cMovimentoAfericao&, kvt::records::Turno t) {
                if (t != kvt::records::Turno::Ausente) {
                    MostraAvisos(avisos);
                    if (!integrado)
                        ui::MsgBox(QStringLiteral("Não foi possível incluir este registro no Caixa!"), ui::vbInformation,
                                   QStringLiteral("Erro de Integridade."));
                    else if (!alterado)
                        ui::MsgBox(QStringLiteral("Erro ao alterar aferição"), ui::vbInformation, QStringLiteral("Erro"));
                }
                avisos.clear();
                integrado = alterado = false;
            });
        ui::MsgBox(QStringLiteral("Processamento Concluído!"));
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Erro ao processar aferição"), ui::vbCritical, QStringLiteral("ProcessaAfericao"));
    }
}

}  // namespace kvt::pumps
