#include "cash/config_liberacao_caixa.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kvt::cash {

using kvt::shell::Botao;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
namespace ui = kvt::ui;

namespace {

const QString kTela = QStringLiteral("config_liberacao_caixa");
const QString kAtencao = QStringLiteral("Atenção!");
const QString kVerificacao = QStringLiteral("Erro de Verificação!");

QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// Enter moves on to the next field.
void avancaComEnter(int& keyAscii, QWidget* proximo)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    proximo->setFocus();
}

}  // namespace

config_liberacao_caixa::config_liberacao_caixa(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Liberação da Digitação"));

    cboTipoMovimento = new QComboBox(this);
    cboTipoMovimento->setObjectName(QStringLiteral("cboTipoMovimento"));
    msk_data_i = CampoData(this, "msk_data_i");
    msk_data_f = CampoData(this, "msk_data_f");
    cbo_periodo_i = new QComboBox(this);
    cbo_periodo_i->setObjectName(QStringLiteral("cbo_periodo_i"));
    cbo_periodo_f = new QComboBox(this);
    cbo_periodo_f->setObjectName(QStringLiteral("cbo_periodo_f"));
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancelar = Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"));

    auto* grade = new QGridLayout;
    auto rotulo = [&](int linha, int coluna, const QString& texto, QWidget* campo) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna * 2);
        grade->addWidget(campo, linha, coluna * 2 + 1);
    };
    rotulo(0, 0, QStringLiteral("&Tipo do Movimento"), cboTipoMovimento);
    rotulo(1, 0, QStringLiteral("&Data Inicial"), msk_data_i);
    rotulo(1, 1, QStringLiteral("Data &Final"), msk_data_f);
    rotulo(2, 0, QStringLiteral("&Período Inicial"), cbo_periodo_i);
    rotulo(2, 1, QStringLiteral("Pe&ríodo Final"), cbo_periodo_f);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {cmd_ok, cmd_cancelar, cmd_sair}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grade);
    raiz->addLayout(botoes);

    eventos_ = new kvt::shell::EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cboTipoMovimento, [this](int& k) { cboTipoMovimento_KeyPress(k); })
        .lostFocus(cboTipoMovimento, [this] { cboTipoMovimento_LostFocus(); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .lostFocus(msk_data_i, [this] { msk_data_i_LostFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .lostFocus(cbo_periodo_i, [this] { cbo_periodo_i_LostFocus(); })
        .keyPress(cbo_periodo_f, [this](int& k) { cbo_periodo_f_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void config_liberacao_caixa::Form_Load()
{
    CentralizaForm(this);
    cboTipoMovimento->addItem(QStringLiteral("1 Escritório"), 1);
    cboTipoMovimento->addItem(QStringLiteral("2 Pista"), 2);
    cboTipoMovimento->addItem(QStringLiteral("3 Conveniência"), 3);
    // Until the sale-type setting picks one, the workstation's own type.
    cboTipoMovimento->setCurrentIndex(kvt::shell::TipoMovimentoEstacao() - 1);
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa)) {
        for (int p = 1; p <= c.QuantidadePeriodos; ++p) {
            cbo_periodo_i->addItem(QString::number(p), p);
            cbo_periodo_f->addItem(QString::number(p), p);
        }
    }
    cbo_periodo_i->setCurrentIndex(-1);
    cbo_periodo_f->setCurrentIndex(-1);
    GravaAuditoria(1, kTela, 1);
}

void config_liberacao_caixa::Form_Activate()
{
    const QString tipoVenda = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Tipo de Venda"), gArquivoIni);
    if (tipoVenda == u"CONVENIENCIA")
        cboTipoMovimento->setCurrentIndex(2);
    else if (tipoVenda == u"CUPOM FISCAL" || tipoVenda == u"CUPOM FISCAL/CONVENIENCIA")
        cboTipoMovimento->setCurrentIndex(1);
    MostraOuCriaLiberacao();
    msk_data_i->setFocus();
}

void config_liberacao_caixa::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    QPushButton* b = nullptr;
    if (keyCode == kvt::shell::vbKeyF11) b = cmd_ok;
    if (keyCode == kvt::shell::vbKeyF12) b = cmd_cancelar;
    if (keyCode == kvt::shell::vbKeyF6) b = cmd_sair;
    if (!b) return;
    keyCode = 0;
    kvt::shell::clickByKey(b);
}

int config_liberacao_caixa::TipoSelecionado() const
{
    return cboTipoMovimento->currentIndex() < 0 ? 0 : cboTipoMovimento->currentText().section(u' ', 0, 0).toInt();
}

void config_liberacao_caixa::MostraOuCriaLiberacao()
{
    const int tipo = TipoSelecionado();
    if (tipo <= 0) return;
    if (liberacao_.LocalizarCodigo(gEmpresa, tipo))
        MostraLiberacao();
    else
        IncluiLiberacaoPadrao();
}

void config_liberacao_caixa::MostraGravada()
{
    if (liberacao_.LocalizarCodigo(gEmpresa, TipoSelecionado()))
        MostraLiberacao();
    else
        ui::MsgBox(QStringLiteral("Registro inexistente!"), ui::vbInformation, kVerificacao);
}

void config_liberacao_caixa::IncluiLiberacaoPadrao()
{
    liberacao_.Limpar();
    liberacao_.Empresa = gEmpresa;
    liberacao_.DataInicial = gDataDef;
    liberacao_.DataFinal = gDataDef;
    liberacao_.PeriodoInicial = QStringLiteral("1");
    liberacao_.PeriodoFinal = QStringLiteral("1");
    liberacao_.TipoMovimento = TipoSelecionado();
    if (liberacao_.Incluir())
        MostraLiberacao();
    else
        ui::MsgBox(QStringLiteral("Não foi possível incluir este registro!"), ui::vbInformation, kVerificacao);
}

void config_liberacao_caixa::MostraLiberacao()
{
    msk_data_i->setText(dataTexto(liberacao_.DataInicial));
    msk_data_f->setText(dataTexto(liberacao_.DataFinal));
    cbo_periodo_i->setCurrentIndex(liberacao_.PeriodoInicial.trimmed().toInt() - 1);
    const int fim = liberacao_.PeriodoFinal.trimmed().toInt();
    cbo_periodo_f->setCurrentIndex(fim > cbo_periodo_f->count() ? cbo_periodo_f->count() - 1 : fim - 1);
}

void config_liberacao_caixa::cboTipoMovimento_KeyPress(int& keyAscii) { avancaComEnter(keyAscii, msk_data_i); }

void config_liberacao_caixa::cboTipoMovimento_LostFocus() { MostraOuCriaLiberacao(); }

void config_liberacao_caixa::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }

void config_liberacao_caixa::msk_data_i_KeyPress(int& keyAscii) { avancaComEnter(keyAscii, msk_data_f); }

void config_liberacao_caixa::msk_data_i_LostFocus()
{
    if (DataDoCampo(msk_data_i).isValid()) msk_data_f->setText(msk_data_i->text());
}

void config_liberacao_caixa::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void config_liberacao_caixa::msk_data_f_KeyPress(int& keyAscii) { avancaComEnter(keyAscii, cbo_periodo_i); }

void config_liberacao_caixa::cbo_periodo_i_KeyPress(int& keyAscii) { avancaComEnter(keyAscii, cbo_periodo_f); }

void config_liberacao_caixa::cbo_periodo_i_LostFocus()
{
    if (cbo_periodo_i->currentIndex() >= 0) cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
}

void config_liberacao_caixa::cbo_periodo_f_KeyPress(int& keyAscii) { avancaComEnter(keyAscii, cmd_ok); }

bool config_liberacao_caixa::ValidaCampos()
{
    auto recusa = [](const QString& texto, QWidget* foco) {
        return kvt::shell::RecusaCampo(texto, foco, kAtencao);
    };
    const QDate inicial = DataDoCampo(msk_data_i);
    const QDate final_ = DataDoCampo(msk_data_f);
    if (!inicial.isValid()) return recusa(QStringLiteral("Informe a data inicial."), msk_data_i);
    if (!final_.isValid()) return recusa(QStringLiteral("Informe a data final."), msk_data_f);
    if (final_ < inicial)
        return recusa(QStringLiteral("Data final deve ser maior ou igual a ") + msk_data_i->text() + u'.', msk_data_f);
    if (cbo_periodo_i->currentIndex() < 0) return recusa(QStringLiteral("Selecione o período inicial."), cbo_periodo_i);
    if (cbo_periodo_f->currentIndex() < 0) return recusa(QStringLiteral("Selecione o período final."), cbo_periodo_f);
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return recusa(QStringLiteral("Periodo final deve ser maior."), cbo_periodo_f);
    return true;
}

QString config_liberacao_caixa::TextoAuditoria(const QString& inicio, const QString& dataI, const QString& dataF,
                                               const QString& periodoI, const QString& periodoF) const
{
    return inicio + QStringLiteral(" Dt I:") + dataI + QStringLiteral(" - ") + dataF + QStringLiteral(" Per:") + periodoI +
           QStringLiteral(" a ") + periodoF + QStringLiteral(" Tp.Mov:") + cboTipoMovimento->currentText();
}

void config_liberacao_caixa::cmd_ok_Click()
{
    try {
        if (ValidaCampos()) {
            const int tipo = TipoSelecionado();
            cLiberacaoDigitacao gravada;
            if (gravada.LocalizarCodigo(gEmpresa, tipo))
                GravaAuditoria(1, kTela, 10,
                               TextoAuditoria(QStringLiteral("De:"), dataTexto(gravada.DataInicial), dataTexto(gravada.DataFinal),
                                              gravada.PeriodoInicial, gravada.PeriodoFinal));
            liberacao_.Empresa = gEmpresa;
            liberacao_.DataInicial = DataDoCampo(msk_data_i);
            liberacao_.DataFinal = DataDoCampo(msk_data_f);
            liberacao_.PeriodoInicial = cbo_periodo_i->currentText();
            liberacao_.PeriodoFinal = cbo_periodo_f->currentText();
            liberacao_.TipoMovimento = tipo;
            GravaAuditoria(1, kTela, 10,
                           TextoAuditoria(QStringLiteral("Para:"), msk_data_i->text(), msk_data_f->text(),
                                          liberacao_.PeriodoInicial, liberacao_.PeriodoFinal));
            if (!liberacao_.Alterar(gEmpresa, tipo))
                ui::MsgBox(QStringLiteral("Não foi possível alterar este registro!"), ui::vbInformation, kVerificacao);
        }
        // The focus leaves the fields before the stored window is shown, so that leaving the
        // first date does not copy it over the stored last date.
        cmd_sair->setFocus();
        MostraGravada();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()));
        cmd_sair->setFocus();
    }
}

void config_liberacao_caixa::cmd_cancelar_Click()
{
    GravaAuditoria(1, kTela, 9);
    cmd_sair->setFocus();
    MostraGravada();
}

void config_liberacao_caixa::cmd_sair_Click()
{
    GravaAuditoria(1, kTela, 11);
    eventos_->unloadMe();
}

}  // namespace kvt::cash
