#include "fiscal/movimento_mapa_resumo.h"

#include "fiscal/consulta_mapa_resumo.h"
#include "fiscal/mapa_resumo_cat52.h"
#include "fiscal/mapa_resumo_impressao.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"
#include "platform/typed_amount.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <limits>

namespace kvt::fiscal {

namespace {

const QString kMoeda = QStringLiteral("###,###,##0.00");
const QString kContador = QStringLiteral("##,###,##0");
const QString kEcf = QStringLiteral("#0");
const QString kReinicio = QStringLiteral("##0");
const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kBalanco = QStringLiteral("###,##0.00");

QString textoData(const QDate& d) { return d.toString(kData); }

}  // namespace

movimento_mapa_resumo::movimento_mapa_resumo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("movimento_mapa_resumo"));
    setWindowTitle(QStringLiteral("Movimentação do Mapa Resumo E.C.F."));

    fra_dados = new QGroupBox(QStringLiteral("Movimentação do Mapa Resumo E.C.F."), this);
    fra_dados->setObjectName(QStringLiteral("fra_dados"));
    auto* grade = new QGridLayout(fra_dados);

    int linha = 0, coluna = 0;
    auto campo = [&](QLineEdit*& c, const char* nome, const char* rotulo, Tipo tipo, bool linhaInteira = false) {
        c = new QLineEdit(fra_dados);
        c->setObjectName(QString::fromLatin1(nome));
        tipos_.insert(c, tipo);
        if (tipo == Tipo::Moeda || tipo == Tipo::Contador || tipo == Tipo::Ecf || tipo == Tipo::Reinicio)
            c->setAlignment(Qt::AlignRight);
        QLabel* l = rotulo ? new QLabel(QString::fromUtf8(rotulo), fra_dados) : nullptr;
        if (tipo == Tipo::Moeda)
            mensagens_.insert(c, QStringLiteral("Informe o valor de ") + QString::fromUtf8(rotulo).remove(u'&') + u'.');
        if (l) l->setBuddy(c);
        if (linhaInteira) {
            if (coluna != 0) ++linha;
            if (l) grade->addWidget(l, linha, 0);
            grade->addWidget(c, linha, 1, 1, 3);
            ++linha;
            coluna = 0;
            return;
        }
        if (l) grade->addWidget(l, linha, coluna * 2);
        grade->addWidget(c, linha, coluna * 2 + 1);
        if (++coluna == 2) {
            coluna = 0;
            ++linha;
        }
    };
    campo(msk_data, "msk_data", "&Data", Tipo::Data);
    msk_data->setInputMask(QStringLiteral("99/99/9999;_"));
    campo(txt_numero_reducao, "txt_numero_reducao", "&Número da Redução Z", Tipo::Contador);
    campo(txt_ecf_numero, "txt_ecf_numero", "&ECF Número", Tipo::Ecf);
    campo(txt_contador_inicial, "txt_contador_inicial", "Cont. de Ordem de Operação &Inicial", Tipo::Contador);
    campo(txt_contador_final, "txt_contador_final", "Cont. de Ordem de Operação &Final", Tipo::Contador);
    campo(txtContagemReinicioOperacao, "txtContagemReinicioOperacao", "Contagem de Reinício de Operação", Tipo::Reinicio);
    campo(txt_gt_inicial, "txt_gt_inicial", "Totalizador &Geral (GT) Inicial", Tipo::Moeda);
    campo(txt_gt_final, "txt_gt_final", "&Totalizador Geral (GT) Final", Tipo::Moeda);
    campo(txt_cancelamento_item, "txt_cancelamento_item", "&Cancelamento de ICMS", Tipo::Moeda);
    campo(txtDescontoIcms, "txtDescontoIcms", "Desconto de ICMS", Tipo::Moeda);
    campo(txt_valor_contabil, "txt_valor_contabil", "&Valor Contábil", Tipo::Moeda);
    campo(txtAcrescimoIcms, "txtAcrescimoIcms", "Acréscimo de ICMS", Tipo::Moeda);
    campo(txt_substituicao, "txt_substituicao", "&Substituição Tributária", Tipo::Moeda);
    campo(txt_isentas, "txt_isentas", "Isent&as", Tipo::Moeda);
    campo(txtNaoIncidencia, "txtNaoIncidencia", "Não Incidência", Tipo::Moeda);
    campo(txtICMS3, "txtICMS3", "IC&MS 3%", Tipo::Moeda);
    campo(txtIcms7, "txtIcms7", "IC&MS 7%", Tipo::Moeda);
    campo(txtIcms12, "txtIcms12", "IC&MS 12%", Tipo::Moeda);
    campo(txtIcms13, "txtIcms13", "IC&MS 13%", Tipo::Moeda);
    campo(txt_icms_17, "txt_icms_17", "IC&MS 17%", Tipo::Moeda);
    campo(txtIcms19, "txtIcms19", "IC&MS 19%", Tipo::Moeda);
    campo(txtIcms25, "txtIcms25", "IC&MS 25%", Tipo::Moeda);
    // The fields with a message of their own in the sheet's checks.
    mensagens_.insert(txt_gt_inicial, QStringLiteral("Informe o totalizador geral inicial."));
    mensagens_.insert(txt_gt_final, QStringLiteral("Informe o totalizador geral final."));
    mensagens_.insert(txt_valor_contabil, QStringLiteral("Informe o valor contábil."));
    campo(txt_Contador_Reducoes_Z, "txt_Contador_Reducoes_Z", "Contador de &Reduções Z", Tipo::Contador);
    campo(txt_observacao_1, "txt_observacao_1", "&Observações", Tipo::Texto, true);
    campo(txt_observacao_2, "txt_observacao_2", nullptr, Tipo::Texto, true);

    auto botao = [this](const char* nome, const QString& texto, QWidget* pai = nullptr) {
        auto* b = new QPushButton(texto, pai ? pai : this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    cmd_novo = botao("cmd_novo", QStringLiteral("&Novo"));
    cmd_alterar = botao("cmd_alterar", QStringLiteral("&Alterar"));
    cmd_excluir = botao("cmd_excluir", QStringLiteral("&Excluir"));
    cmd_pesquisa = botao("cmd_pesquisa", QStringLiteral("&Pesquisa"));
    cmd_imprimir = botao("cmd_imprimir", QStringLiteral("&Imprimir"));
    cmd_sair = botao("cmd_sair", QStringLiteral("&Sair"));
    cmd_ok = botao("cmd_ok", QStringLiteral("&Ok"));
    cmd_cancelar = botao("cmd_cancelar", QStringLiteral("&Cancelar"));
    fra_movimentos = new QFrame(this);
    fra_movimentos->setObjectName(QStringLiteral("fra_movimentos"));
    cmd_primeiro = botao("cmd_primeiro", QStringLiteral("|<"), fra_movimentos);
    cmd_anterior = botao("cmd_anterior", QStringLiteral("<"), fra_movimentos);
    cmd_proximo = botao("cmd_proximo", QStringLiteral(">"), fra_movimentos);
    cmd_ultimo = botao("cmd_ultimo", QStringLiteral(">|"), fra_movimentos);
    auto* movimentos = new QHBoxLayout(fra_movimentos);
    movimentos->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) movimentos->addWidget(b);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_imprimir, cmd_sair})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fra_movimentos);
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_cancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(fra_dados);
    raiz->addLayout(botoes);

    // Enter moves on in this order; from Número it skips to the final count, as the ECF and the
    // initial count are usually proposed.
    proximo_ = {
        {msk_data, txt_numero_reducao},
        {txt_numero_reducao, txt_contador_final},
        {txt_ecf_numero, txt_contador_inicial},
        {txt_contador_inicial, txt_contador_final},
        {txt_contador_final, txtContagemReinicioOperacao},
        {txtContagemReinicioOperacao, txt_gt_final},
        {txt_gt_inicial, txt_gt_final},
        {txt_gt_final, txt_cancelamento_item},
        {txt_cancelamento_item, txtDescontoIcms},
        {txtDescontoIcms, txt_valor_contabil},
        {txt_valor_contabil, txtAcrescimoIcms},
        {txtAcrescimoIcms, txt_substituicao},
        {txt_substituicao, txt_isentas},
        {txt_isentas, txtNaoIncidencia},
        {txtNaoIncidencia, txtICMS3},
        {txtICMS3, txtIcms7},
        {txtIcms7, txtIcms12},
        {txtIcms12, txtIcms13},
        {txtIcms13, txt_icms_17},
        {txt_icms_17, txtIcms19},
        {txtIcms19, txtIcms25},
        {txtIcms25, txt_Contador_Reducoes_Z},
        {txt_Contador_Reducoes_Z, txt_observacao_1},
        {txt_observacao_1, txt_observacao_2},
        {txt_observacao_2, cmd_ok},
    };

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& k, int shift) { Form_KeyDown(k, shift); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_excluir, [this] { cmd_excluir_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar);
    for (auto it = tipos_.cbegin(); it != tipos_.cend(); ++it) {
        QLineEdit* c = it.key();
        ev->gotFocus(c, [this, c] { Campo_GotFocus(c); })
            .keyPress(c, [this, c](int& k) { Campo_KeyPress(c, k); })
            .lostFocus(c, [this, c] { Campo_LostFocus(c); });
    }

    fra_dados->setEnabled(false);
    // The record buttons and Ok/Cancelar take turns in one row: each keeps its place when hidden,
    // so the window does not widen at every turn.
    for (QWidget* w : {static_cast<QWidget*>(fra_movimentos), static_cast<QWidget*>(cmd_ok), static_cast<QWidget*>(cmd_cancelar)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
}

movimento_mapa_resumo::~movimento_mapa_resumo() = default;

cMapaResumo& movimento_mapa_resumo::mapa()
{
    if (!mapa_) mapa_ = std::make_unique<cMapaResumo>();
    return *mapa_;
}

// Lifecycle ------------------------------------------------------------------------------------

void movimento_mapa_resumo::Form_Load()
{
    CentralizaForm(this);
    GravaAuditoria(1, objectName(), 1);
}

void movimento_mapa_resumo::Form_Activate()
{
    if (gEmpresa != empresaAtivacao_) desativada_ = false;
    if (desativada_) {
        // Back from another window of the same company: the screen stays as it was.
        desativada_ = false;
        return;
    }
    modo_ = Navegando;
    empresaAtivacao_ = gEmpresa;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_imprimir, cmd_sair})
        b->setEnabled(false);
    fra_movimentos->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    if (mapa().LocalizarUltimo(gEmpresa)) {
        MostraRegistro();
        HabilitaBotoes();
    } else {
        // Nothing of another company may stay on the fields or in the moves.
        mapa_ = std::make_unique<cMapaResumo>();
        LimpaCampos();
        fra_dados->setEnabled(false);
        chaveData_ = QDate();
        chaveNumero_ = chaveEcf_ = 0;
        SomenteNovoSair();
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
    QApplication::restoreOverrideCursor();
}

void movimento_mapa_resumo::Form_Deactivate()
{
    desativada_ = true;
}

void movimento_mapa_resumo::Form_QueryUnload(int& cancel, int)
{
    if (modo_ == Navegando) return;
    if (!kvt::shell::ConfirmaSaidaEmDigitacao()) {
        cancel = 1;
        return;
    }
    // Leaving is the sheet's Cancelar.
    GravaAuditoria(1, objectName(), 9);
    modo_ = Navegando;
}

void movimento_mapa_resumo::Form_Unload(int&)
{
    GravaAuditoria(1, objectName(), 11);
    mapa_.reset();
}

// Keys -----------------------------------------------------------------------------------------

void movimento_mapa_resumo::Form_KeyDown(int& keyCode, int shift)
{
    using namespace kvt::shell;
    const int tecla = keyCode;
    keyCode = 0;   // the screen's keys are its own, the moves' also with their buttons hidden
    if (modo_ == Navegando) {
        switch (tecla) {
        case vbKeyF2: kvt::shell::clickByKey(cmd_novo, true); return;
        case vbKeyF3: kvt::shell::clickByKey(cmd_alterar, true); return;
        case vbKeyF4:
            if (shift == 0) {
                kvt::shell::clickByKey(cmd_excluir, true);
                return;
            }
            break;
        case vbKeyF5: kvt::shell::clickByKey(cmd_pesquisa, true); return;
        case vbKeyF6: kvt::shell::clickByKey(cmd_imprimir, true); return;
        case vbKeyF7: kvt::shell::clickByKey(cmd_primeiro, true); return;
        case vbKeyF8: kvt::shell::clickByKey(cmd_anterior, true); return;
        case vbKeyF9: kvt::shell::clickByKey(cmd_proximo, true); return;
        case vbKeyF10: kvt::shell::clickByKey(cmd_ultimo, true); return;
        default: break;
        }
    } else {
        switch (tecla) {
        case vbKeyF11: kvt::shell::clickByKey(cmd_ok, true); return;
        case vbKeyF12: kvt::shell::clickByKey(cmd_cancelar, true); return;
        default: break;
        }
    }
    keyCode = tecla;
}

void movimento_mapa_resumo::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 22) return;   // Ctrl+V
    keyAscii = 0;
    ZzLoopGravaMapaResumoCat52(mapa());
    // The fields are not refreshed; the object goes back to the sheet they show, so that the
    // moves and the print start from it.
    if (chaveData_.isValid()) mapa().LocalizarCodigo(gEmpresa, chaveEcf_, chaveData_, chaveNumero_);
}

// Fields ---------------------------------------------------------------------------------------

void movimento_mapa_resumo::Campo_GotFocus(QLineEdit* campo)
{
    campo->selectAll();
}

void movimento_mapa_resumo::Campo_KeyPress(QLineEdit* campo, int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        if (QWidget* w = proximo_.value(campo)) w->setFocus();
        return;
    }
    switch (tipos_.value(campo, Tipo::Texto)) {
    case Tipo::Moeda:
        if (keyAscii == '.') keyAscii = ',';
        FiltraTeclaDecimal(keyAscii);
        break;
    case Tipo::Contador:
    case Tipo::Ecf:
    case Tipo::Reinicio:
        FiltraTeclaNumero(keyAscii);
        break;
    default:
        break;
    }
}

void movimento_mapa_resumo::mostraTipo(QLineEdit* campo, const QString& texto)
{
    switch (tipos_.value(campo, Tipo::Texto)) {
    case Tipo::Moeda:
        // A zero amount shows as its format shows 0.
        if (const auto v = kvt::parseTypedAmount(texto, 2)) campo->setText(Format(*v, kMoeda));
        break;
    case Tipo::Contador: campo->setText(Format(texto, kContador)); break;
    case Tipo::Ecf: campo->setText(Format(texto, kEcf)); break;
    case Tipo::Reinicio: campo->setText(Format(texto, kReinicio)); break;
    default: break;
    }
}

void movimento_mapa_resumo::Campo_LostFocus(QLineEdit* campo)
{
    // A text that is not one amount is told, keeps the focus, and recomputes nothing.
    if (tipos_.value(campo) == Tipo::Moeda && !kvt::parseTypedAmount(campo->text(), 2)) {
        kvt::shell::RecusaCampo(mensagens_.value(campo), campo);
        return;
    }
    mostraTipo(campo, campo->text());
    // Recomputations belong to typing; a sheet being shown is never rewritten on the fields.
    if (modo_ == Navegando || !fra_dados->isEnabled()) return;
    if (campo == txt_ecf_numero) {
        ProposicaoEcf();
    } else if (campo == txt_cancelamento_item || campo == txtDescontoIcms) {
        CalculaValorContabil();
    } else if (campo == txt_gt_final) {
        CalculaValorContabil();
        if (modo_ == Incluindo) CalculaSubstituicao();
    }
}

Currency movimento_mapa_resumo::valor(const QLineEdit* campo) const
{
    return kvt::parseTypedAmount(campo->text(), 2).value_or(Currency());
}

int movimento_mapa_resumo::inteiro(const QLineEdit* campo) const
{
    const QString d = SomenteNumeros(campo->text());
    if (d.isEmpty()) return 0;
    bool ok = false;
    const qlonglong n = d.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return int(n);
}

QDate movimento_mapa_resumo::data() const
{
    return QDate::fromString(msk_data->text(), kData);
}

void movimento_mapa_resumo::ProposicaoEcf()
{
    if (modo_ != Incluindo) return;
    const int ecf = inteiro(txt_ecf_numero);
    const QDate dia = data();
    if (ecf <= 0 || !dia.isValid()) return;
    cMapaResumo& m = mapa();
    if (!m.LocalizarUltimoEcf(gEmpresa, ecf, dia)) return;
    msk_data->setText(textoData(m.Data.addDays(1)));
    txt_numero_reducao->setText(Format(m.Numero + 1, kContador));
    txt_ecf_numero->setText(Format(m.ECFNumero, kEcf));
    txt_contador_inicial->setText(Format(m.ContagemOperacaoFinal + 1, kContador));
    txt_gt_inicial->setText(Format(m.TotalizadorGeralFinal, kMoeda));
    txt_Contador_Reducoes_Z->setText(Format(m.ContadorReducoesZ + 1, kContador));
    txtContagemReinicioOperacao->setText(Format(m.ContagemReinicioOperacao, kReinicio));
    txt_contador_final->setFocus();
}

void movimento_mapa_resumo::CalculaValorContabil()
{
    const Currency gtInicial = valor(txt_gt_inicial), gtFinal = valor(txt_gt_final);
    Currency v;
    if (!gtInicial.isZero() && gtFinal.toInt64() != 0)
        v = gtFinal - gtInicial - valor(txt_cancelamento_item) - valor(txtDescontoIcms);
    txt_valor_contabil->setText(Format(v, kMoeda));
}

void movimento_mapa_resumo::CalculaSubstituicao()
{
    const Currency gtInicial = valor(txt_gt_inicial), gtFinal = valor(txt_gt_final);
    Currency v;
    if (!gtInicial.isZero() && gtFinal.toInt64() != 0)
        v = gtFinal - gtInicial - valor(txt_cancelamento_item) - valor(txtDescontoIcms) + valor(txtAcrescimoIcms);
    txt_substituicao->setText(Format(v, kMoeda));
}

// Sheet and buttons ----------------------------------------------------------------------------

void movimento_mapa_resumo::MostraRegistro()
{
    fra_dados->setEnabled(false);
    const cMapaResumo& m = mapa();
    msk_data->setText(textoData(m.Data));
    txt_numero_reducao->setText(Format(m.Numero, kContador));
    txt_ecf_numero->setText(Format(m.ECFNumero, kEcf));
    txt_contador_inicial->setText(Format(m.ContagemOperacaoInicial, kContador));
    txt_contador_final->setText(Format(m.ContagemOperacaoFinal, kContador));
    txtContagemReinicioOperacao->setText(Format(m.ContagemReinicioOperacao, kReinicio));
    txt_gt_inicial->setText(Format(m.TotalizadorGeralInicial, kMoeda));
    txt_gt_final->setText(Format(m.TotalizadorGeralFinal, kMoeda));
    txt_cancelamento_item->setText(Format(m.CancelamentoItem, kMoeda));
    txtDescontoIcms->setText(Format(m.Desconto, kMoeda));
    txt_valor_contabil->setText(Format(m.ValorContabil, kMoeda));
    txtAcrescimoIcms->setText(Format(m.Acrescimo, kMoeda));
    txt_substituicao->setText(Format(m.SubstituicaoTributaria, kMoeda));
    txt_isentas->setText(Format(m.Isentas, kMoeda));
    txtNaoIncidencia->setText(Format(m.NaoIncidencia, kMoeda));
    txtICMS3->setText(Format(m.ICMS3, kMoeda));
    txtIcms7->setText(Format(m.ICMS7, kMoeda));
    txtIcms12->setText(Format(m.ICMS12, kMoeda));
    txtIcms13->setText(Format(m.ICMS13, kMoeda));
    txt_icms_17->setText(Format(m.ICMS17, kMoeda));
    txtIcms19->setText(Format(m.ICMS19, kMoeda));
    txtIcms25->setText(Format(m.ICMS25, kMoeda));
    txt_Contador_Reducoes_Z->setText(Format(m.ContadorReducoesZ, kContador));
    txt_observacao_1->setText(m.Observacao1);
    txt_observacao_2->setText(m.Observacao2);
    chaveDoRegistro();
}

void movimento_mapa_resumo::LimpaCampos()
{
    for (auto it = tipos_.cbegin(); it != tipos_.cend(); ++it) it.key()->clear();
}

void movimento_mapa_resumo::AtribuiCampos() { AtribuiCampos(mapa()); }

void movimento_mapa_resumo::AtribuiCampos(cMapaResumo& m) const
{
    m.Empresa = gEmpresa;
    m.Data = data();
    m.Numero = inteiro(txt_numero_reducao);
    m.ECFNumero = inteiro(txt_ecf_numero);
    m.ContagemOperacaoInicial = inteiro(txt_contador_inicial);
    m.ContagemOperacaoFinal = inteiro(txt_contador_final);
    m.ContagemReinicioOperacao = inteiro(txtContagemReinicioOperacao);
    m.TotalizadorGeralInicial = valor(txt_gt_inicial);
    m.TotalizadorGeralFinal = valor(txt_gt_final);
    m.CancelamentoItem = valor(txt_cancelamento_item);
    m.Desconto = valor(txtDescontoIcms);
    m.ValorContabil = valor(txt_valor_contabil);
    m.Acrescimo = valor(txtAcrescimoIcms);
    m.SubstituicaoTributaria = valor(txt_substituicao);
    m.Isentas = valor(txt_isentas);
    m.NaoIncidencia = valor(txtNaoIncidencia);
    m.ICMS3 = valor(txtICMS3);
    m.ICMS7 = valor(txtIcms7);
    m.ICMS12 = valor(txtIcms12);
    m.ICMS13 = valor(txtIcms13);
    m.ICMS17 = valor(txt_icms_17);
    m.ICMS19 = valor(txtIcms19);
    m.ICMS25 = valor(txtIcms25);
    m.ContadorReducoesZ = inteiro(txt_Contador_Reducoes_Z);
    m.Observacao1 = txt_observacao_1->text();
    m.Observacao2 = txt_observacao_2->text();
}

void movimento_mapa_resumo::chaveDosCampos()
{
    chaveData_ = data();
    chaveNumero_ = inteiro(txt_numero_reducao);
    chaveEcf_ = inteiro(txt_ecf_numero);
}

void movimento_mapa_resumo::chaveDoRegistro()
{
    chaveData_ = mapa().Data;
    chaveNumero_ = mapa().Numero;
    chaveEcf_ = mapa().ECFNumero;
}

void movimento_mapa_resumo::HabilitaBotoes()
{
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_imprimir, cmd_sair})
        b->setEnabled(true);
    // Ok and Cancelar go before the moves come back: the row never holds both, nor grows the window.
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    fra_movimentos->setVisible(true);
}

void movimento_mapa_resumo::DesabilitaBotoes()
{
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_imprimir, cmd_sair})
        b->setEnabled(false);
    fra_movimentos->setVisible(false);
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
}

void movimento_mapa_resumo::SomenteNovoSair()
{
    for (QPushButton* b : {cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_imprimir}) b->setEnabled(false);
    cmd_novo->setEnabled(true);
    cmd_sair->setEnabled(true);
    fra_movimentos->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
}

// Buttons --------------------------------------------------------------------------------------

void movimento_mapa_resumo::cmd_novo_Click() { PreparaNovo(); }

void movimento_mapa_resumo::PreparaNovo()
{
    GravaAuditoria(1, objectName(), 2);
    LimpaCampos();
    fra_dados->setEnabled(true);
    modo_ = Incluindo;
    DesabilitaBotoes();
    cMapaResumo& m = mapa();
    if (!m.LocalizarUltimo(gEmpresa)) {
        msk_data->setFocus();
        return;
    }
    msk_data->setText(textoData(m.Data.addDays(1)));
    txt_numero_reducao->setText(Format(m.Numero + 1, kContador));
    txt_ecf_numero->setText(Format(m.ECFNumero, kEcf));
    // The final count itself: leaving ECF Número proposes the one after it.
    txt_contador_inicial->setText(Format(m.ContagemOperacaoFinal, kContador));
    txt_gt_inicial->setText(Format(m.TotalizadorGeralFinal, kMoeda));
    txtContagemReinicioOperacao->setText(Format(m.ContagemReinicioOperacao, kReinicio));
    txt_Contador_Reducoes_Z->setText(Format(m.ContadorReducoesZ + 1, kContador));
    txt_contador_inicial->setFocus();
}

void movimento_mapa_resumo::cmd_alterar_Click()
{
    GravaAuditoria(1, objectName(), 3);
    modo_ = Alterando;
    DesabilitaBotoes();
    fra_dados->setEnabled(true);
    msk_data->setFocus();
}

bool movimento_mapa_resumo::ValidaCampos()
{
    auto falha = [](const QString& texto, QLineEdit* foco, const QString& titulo = QStringLiteral("Atenção!")) {
        return kvt::shell::RecusaCampo(texto, foco, titulo);
    };
    // Every amount box holds one amount before any test reads it.
    for (QLineEdit* c : {txt_gt_inicial, txt_gt_final, txt_cancelamento_item, txtDescontoIcms, txt_valor_contabil,
                         txtAcrescimoIcms, txt_substituicao, txt_isentas, txtNaoIncidencia, txtICMS3, txtIcms7, txtIcms12,
                         txtIcms13, txt_icms_17, txtIcms19, txtIcms25})
        if (!kvt::parseTypedAmount(c->text(), 2)) return falha(mensagens_.value(c), c);
    if (!data().isValid()) return falha(QStringLiteral("Informe a data."), msk_data);
    if (inteiro(txt_numero_reducao) <= 0) return falha(QStringLiteral("Informe o número da redução Z."), txt_numero_reducao);
    if (inteiro(txt_ecf_numero) <= 0) return falha(QStringLiteral("Informe o número do ECF."), txt_ecf_numero);
    if (inteiro(txt_contador_inicial) <= 0)
        return falha(QStringLiteral("Informe a contagem de ordem de operação inicial."), txt_contador_inicial);
    if (inteiro(txt_contador_final) <= 0)
        return falha(QStringLiteral("Informe a contagem de ordem de operação final."), txt_contador_final);
    if (inteiro(txt_contador_final) < inteiro(txt_contador_inicial))
        return falha(QStringLiteral("A contagem de ordem de operação final está menor que a inicial."), txt_contador_final);
    if (inteiro(txtContagemReinicioOperacao) <= 0)
        return falha(QStringLiteral("Informe o contador de reinício de operação."), txtContagemReinicioOperacao);
    const Currency gtFinal = valor(txt_gt_final), gtInicial = valor(txt_gt_inicial);
    if (gtFinal <= Currency()) return falha(QStringLiteral("Informe o totalizador geral final."), txt_gt_final);
    if (gtInicial <= Currency()) return falha(QStringLiteral("Informe o totalizador geral inicial."), txt_gt_inicial);
    if (gtFinal < gtInicial) return falha(QStringLiteral("O totalizador geral inicial está maior que o final."), txt_gt_inicial);
    if (valor(txt_valor_contabil) < Currency()) return falha(QStringLiteral("Informe o valor contábil."), txt_valor_contabil);
    if (inteiro(txt_Contador_Reducoes_Z) <= 0)
        return falha(QStringLiteral("Informe o Contador de Redução Z."), txt_Contador_Reducoes_Z);

    // The balances compare the sheet as typed.
    cMapaResumo folha;
    AtribuiCampos(folha);
    const Currency diferenca = folha.TotalizadorGeralFinal - folha.TotalizadorGeralInicial;
    const Currency s1 = folha.CancelamentoItem + folha.Desconto + folha.ValorContabil;
    const Currency s2 = folha.SomaSituacoesTributarias() + folha.CancelamentoItem + folha.Desconto;
    const QString linhaDiferenca =
        QStringLiteral("A diferença do Totalizador Geral (GT) é: ") + Format(diferenca, kBalanco) + QStringLiteral(".\n");
    const QString corrija = QStringLiteral("\nVerifique e corrija a diferença.");
    const QString consistencia = QStringLiteral("Erro de Consistência!");
    if (diferenca != s1)
        return falha(linhaDiferenca +
                         QStringLiteral("Porém a soma de Cancelamento + Desconto + Valor Contabil - Acréscimo está em: ") +
                         Format(s1, kBalanco) + u'.' + corrija,
                     txt_valor_contabil, consistencia);
    if (diferenca != s2)
        return falha(linhaDiferenca +
                         QStringLiteral("Porém a soma de Substituição + Isentas + Não Incidência + ICMS 7% + ICMS 12% + "
                                        "ICMS 13% + ICMS 17% + ICMS 25% - Cancelamento - Desconto + Acrescimo, está em: ") +
                         Format(s2, kBalanco) + u'.' + corrija,
                     txt_isentas, consistencia);
    return true;
}

void movimento_mapa_resumo::cmd_ok_Click()
{
    if (modo_ == Navegando) return;
    try {
        if (!ValidaCampos()) return;
        HabilitaBotoes();
        cMapaResumo& m = mapa();
        auto lida = kvt::records::Releitura::Mantido;
        if (modo_ == Incluindo) {
            AtribuiCampos();
            GravaAuditoria(1, objectName(), 10,
                           QStringLiteral("Data:") + textoData(m.Data) + QStringLiteral(" Ecf:") + QString::number(m.ECFNumero));
            if (m.Incluir()) {
                chaveDosCampos();
            } else if (cMapaResumo outra; outra.LocalizarCodigo(gEmpresa, m.ECFNumero, m.Data, m.Numero)) {
                // Another station saved this key first: the sheet typed here stays on screen, in
                // new mode, to be given another key or cancelled.
                DesabilitaBotoes();
                kvt::ui::MsgBox(QStringLiteral("Já existe a folha do Mapa Resumo de ") + textoData(m.Data) +
                                    QStringLiteral(" do ECF ") + QString::number(m.ECFNumero) +
                                    QStringLiteral(" com a redução Z número ") + QString::number(m.Numero) + u'!',
                                kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
                txt_numero_reducao->setFocus();
                return;
            } else {
                kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation,
                                QStringLiteral("Erro de Verificação!"));
            }
        } else {
            GravaAuditoria(1, objectName(), 10,
                           QStringLiteral("De Data:") + textoData(m.Data) + QStringLiteral(" Ecf:") + QString::number(m.ECFNumero));
            const cMapaResumo mostrado = m;
            AtribuiCampos();
            GravaAuditoria(1, objectName(), 10,
                           QStringLiteral("Para Data:") + textoData(m.Data) + QStringLiteral(" Ecf:") + QString::number(m.ECFNumero));
            // The change starts from the sheet as stored, locked: one another workstation (or the
            // fiscal files' import) changed or deleted since it was shown is refused.
            bool alterou = false;
            {
                kvt::db::Transacao t(*gConexao);
                cMapaResumo guardado;
                if (t.aberta()) lida = guardado.ReleMostrado(mostrado);
                if (t.aberta() && lida == kvt::records::Releitura::Mantido) {
                    guardado.AplicaEdicoes(mostrado, m);
                    m = guardado;
                    alterou = m.Alterar(gEmpresa, chaveEcf_, chaveData_, chaveNumero_) && t.Confirma();
                }
            }
            if (lida != kvt::records::Releitura::Mantido)
                kvt::ui::MsgBox(kvt::records::TextoReleitura(lida), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
            else if (alterou) chaveDosCampos();
            else
                kvt::ui::MsgBox(QStringLiteral("Não foi possível alterar este registro!"), kvt::ui::vbInformation,
                                QStringLiteral("Erro de Verificação!"));
        }
        modo_ = Navegando;
        if (lida == kvt::records::Releitura::Excluido) {
            MostraUltima();
            return;
        }
        if (m.LocalizarCodigo(gEmpresa, chaveEcf_, chaveData_, chaveNumero_)) {
            MostraRegistro();
        } else {
            fra_dados->setEnabled(false);
            LimpaCampos();
            kvt::ui::MsgBox(QStringLiteral("Registro não encontrado!"), kvt::ui::vbInformation,
                            QStringLiteral("Erro de Integridade!"));
        }
        cmd_imprimir->setFocus();
    } catch (const std::exception& ex) {
        kvt::ui::MsgBox(QString::fromUtf8(ex.what()));
    }
}

void movimento_mapa_resumo::cmd_cancelar_Click()
{
    GravaAuditoria(1, objectName(), 9);
    LimpaCampos();
    modo_ = Navegando;
    if (mapa().LocalizarCodigo(gEmpresa, chaveEcf_, chaveData_, chaveNumero_)) {
        MostraRegistro();
        HabilitaBotoes();
        cmd_alterar->setFocus();
    } else {
        fra_dados->setEnabled(false);
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

void movimento_mapa_resumo::cmd_excluir_Click()
{
    GravaAuditoria(1, objectName(), 4);
    if (kvt::ui::MsgBox(QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                        QStringLiteral("Exclusão de Registro!")) != kvt::ui::vbYes)
        return;
    GravaAuditoria(1, objectName(), 10,
                   QStringLiteral("Data:") + textoData(chaveData_) + QStringLiteral(" Ecf:") + QString::number(chaveEcf_));
    // The sheet as stored, locked: one another workstation changed or deleted since it was shown
    // is refused, and the stored sheet shown.
    auto lida = kvt::records::Releitura::Mantido;
    bool excluiu = false;
    {
        kvt::db::Transacao t(*gConexao);
        cMapaResumo guardado;
        if (t.aberta()) lida = guardado.ReleMostrado(mapa());
        excluiu = t.aberta() && lida == kvt::records::Releitura::Mantido &&
                  guardado.Excluir(gEmpresa, chaveEcf_, chaveData_, chaveNumero_) && t.Confirma();
    }
    if (lida != kvt::records::Releitura::Mantido) {
        kvt::ui::MsgBox(kvt::records::TextoReleitura(lida), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        if (lida == kvt::records::Releitura::Alterado && mapa().LocalizarCodigo(gEmpresa, chaveEcf_, chaveData_, chaveNumero_)) {
            MostraRegistro();
            return;
        }
    } else if (!excluiu) {
        kvt::ui::MsgBox(QStringLiteral("Registro não excluido!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    MostraUltima();
}

void movimento_mapa_resumo::MostraUltima()
{
    LimpaCampos();
    if (mapa().LocalizarUltimo(gEmpresa)) {
        MostraRegistro();
        HabilitaBotoes();
    } else {
        chaveData_ = QDate();
        chaveNumero_ = chaveEcf_ = 0;
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

void movimento_mapa_resumo::cmd_pesquisa_Click()
{
    GravaAuditoria(1, objectName(), 5);
    {
        consulta_mapa_resumo consulta(this);
        kvt::ui::ShowModal(&consulta);
    }
    if (gString.isEmpty()) return;
    const QDate dia = QDate::fromString(RetiraGString(1), kData);
    const int numero = SomenteNumeros(RetiraGString(2)).toInt();
    const int ecf = SomenteNumeros(RetiraGString(3)).toInt();
    gString.clear();
    // The sheet chosen becomes the one in hand: the moves, the print and Cancelar start from it.
    chaveData_ = dia;
    chaveNumero_ = numero;
    chaveEcf_ = ecf;
    if (mapa().LocalizarCodigo(gEmpresa, ecf, dia, numero)) {
        MostraRegistro();
        HabilitaBotoes();
    } else {
        // Listed by the lookup but gone since (another station deleted it).
        LimpaCampos();
        kvt::ui::MsgBox(QStringLiteral("Registro não encontrado!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
    }
}

void movimento_mapa_resumo::cmd_imprimir_Click()
{
    GravaAuditoria(1, objectName(), 7, QStringLiteral("Data:") + msk_data->text() + QStringLiteral(" Ecf:") +
                                           txt_ecf_numero->text());
    ImprimeMapaResumoDia(this, mapa(), msk_data->text(), inteiro(txt_ecf_numero));
    // The print walks the day's sheets with the same object: the sheet in hand is found again,
    // unless it went away meanwhile.
    if (mapa().LocalizarCodigo(gEmpresa, chaveEcf_, chaveData_, chaveNumero_)) {
        MostraRegistro();
    } else {
        LimpaCampos();
        kvt::ui::MsgBox(QStringLiteral("Registro não encontrado!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
    }
}

void movimento_mapa_resumo::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void movimento_mapa_resumo::cmd_primeiro_Click()
{
    GravaAuditoria(1, objectName(), 12);
    if (mapa().LocalizarPrimeiro()) {
        MostraRegistro();
        cmd_proximo->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
    }
}

void movimento_mapa_resumo::cmd_anterior_Click()
{
    GravaAuditoria(1, objectName(), 13);
    if (mapa().LocalizarAnterior()) {
        MostraRegistro();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        cmd_proximo->setFocus();
    }
}

void movimento_mapa_resumo::cmd_proximo_Click()
{
    GravaAuditoria(1, objectName(), 14);
    if (mapa().LocalizarProximo()) {
        MostraRegistro();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        cmd_anterior->setFocus();
    }
}

void movimento_mapa_resumo::cmd_ultimo_Click()
{
    GravaAuditoria(1, objectName(), 15);
    if (mapa().LocalizarUltimo(gEmpresa)) {
        MostraRegistro();
        cmd_anterior->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
    }
}

}  // namespace kvt::fiscal
