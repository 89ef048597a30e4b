#include "payables/cheque_emissao_formulario.h"

#include "payables/cheque_impressao.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kvt::payables {

emissao_cheque_formulario::emissao_cheque_formulario(QWidget* parent)
    : TelaCadastro(QStringLiteral("emissao_cheque_formulario"), parent)
{
    using kvt::shell::Botao;
    using kvt::shell::Campo;
    setWindowTitle(QStringLiteral("Emissão de Cheques (formulário)"));
    setAuditoriaSoFechamento();
    fra_dados = new QGroupBox(this);
    fra_dados->setObjectName(QStringLiteral("fra_dados"));
    txt_numero = Campo(fra_dados, "txt_numero");
    msk_data_emissao = kvt::shell::CampoData(fra_dados, "msk_data_emissao");
    cmd_data_emissao = Botao(fra_dados, "cmd_data_emissao", QStringLiteral("..."));
    txt_valor = Campo(fra_dados, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    lbl_extenso = new QLabel(fra_dados);
    lbl_extenso->setObjectName(QStringLiteral("lbl_extenso"));
    lbl_extenso->setWordWrap(true);
    cbo_favorecido = new QComboBox(fra_dados);
    cbo_favorecido->setObjectName(QStringLiteral("cbo_favorecido"));
    txt_favorecido = Campo(fra_dados, "txt_favorecido");
    txt_historico = Campo(fra_dados, "txt_historico");
    cmd_imprimir = Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime (F6)"));
    // The register has no search.
    cmd_pesquisa->hide();

    auto* g = new QGridLayout(fra_dados);
    int linha = 0;
    auto par = [&](const char* texto, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    par("&Número do Cheque", txt_numero);
    par("Data de &Emissão", msk_data_emissao, cmd_data_emissao);
    par("&Valor do Cheque", txt_valor);
    par("Extenso", lbl_extenso);
    par("&Favorecido", cbo_favorecido);
    g->addWidget(txt_favorecido, linha++, 1);
    par("&Histórico", txt_historico);
    areaCampos()->addWidget(fra_dados);
    auto* impressao = new QHBoxLayout;
    impressao->addStretch(1);
    impressao->addWidget(cmd_imprimir);
    areaCampos()->addLayout(impressao);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(txt_numero, [this](int& k) { txt_numero_KeyPress(k); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .lostFocus(msk_data_emissao, [this] { msk_data_emissao_LostFocus(); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .gotFocus(cbo_favorecido, [this] { cbo_favorecido->setCurrentIndex(-1); })
        .lostFocus(cbo_favorecido, [this] { cbo_favorecido_LostFocus(); })
        .keyPress(txt_favorecido, [this](int& k) { txt_favorecido_KeyPress(k); })
        .gotFocus(txt_historico, [this] { txt_historico_GotFocus(); })
        .lostFocus(txt_historico, [this] { txt_historico_LostFocus(); })
        .keyPress(txt_historico, [this](int& k) { txt_historico_KeyPress(k); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); });
    const std::pair<QWidget*, QWidget*> ordem[] = {{msk_data_emissao, txt_valor}, {cbo_favorecido, txt_historico}};
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }

    // The printer the continuous form sits in: the last installed one the setting names.
    const QStringList nomes = ImpressorasChequeFormulario();
    QString escolhida;
    for (const QString& d : kvt::print::deviceNames())
        if (nomes.contains(d)) escolhida = d;
    if (!escolhida.isEmpty()) DefineImpressoraAtual(escolhida);
    CentralizaForm(this);
}

void emissao_cheque_formulario::CarregaFuncionarios()
{
    cbo_favorecido->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' ORDER BY Nome"), {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) cbo_favorecido->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    cbo_favorecido->setCurrentIndex(-1);
}

void emissao_cheque_formulario::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    CarregaFuncionarios();
}

void emissao_cheque_formulario::MostraExtenso()
{
    const kvt::Currency v = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency());
    lbl_extenso->setText(v > kvt::Currency() ? ValorExtenso(v) : QString());
}

void emissao_cheque_formulario::LimpaCampos()
{
    txt_numero->clear();
    msk_data_emissao->clear();
    txt_valor->clear();
    lbl_extenso->clear();
    cbo_favorecido->setCurrentIndex(-1);
    txt_favorecido->clear();
    txt_historico->clear();
    cmd_imprimir->setEnabled(false);
}

void emissao_cheque_formulario::MostraRegistro()
{
    dataLembrada_ = cheque_.DataEmissao;
    numeroLembrado_ = cheque_.NumeroCheque;
    txt_numero->setText(cheque_.NumeroCheque);
    msk_data_emissao->setText(Format(cheque_.DataEmissao, QStringLiteral("dd/mm/yyyy")));
    txt_valor->setText(Format(cheque_.Valor, QStringLiteral("###,##0.00")));
    lbl_extenso->setText(ValorExtenso(cheque_.Valor));
    txt_favorecido->setText(cheque_.NomeFavorecido);
    txt_historico->setText(cheque_.Historico);
    fra_dados->setEnabled(false);
    cmd_imprimir->setEnabled(estado() == Estado::Navegando);
}

void emissao_cheque_formulario::HabilitaCampos(bool habilita, bool novo)
{
    fra_dados->setEnabled(habilita);
    cmd_imprimir->setEnabled(!habilita && temRegistro());
    if (!habilita) return;
    if (novo) {
        proposto_ = QString::number(cheque_.BuscaProximoNumero(gEmpresa));
        txt_numero->setText(proposto_);
        msk_data_emissao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
        txt_valor->setFocus();
    } else {
        txt_favorecido->setFocus();
    }
}

kvt::shell::Verificacao emissao_cheque_formulario::VerificaCampos()
{
    const QString atencao = QStringLiteral("Atenção!");
    if (txt_numero->text().trimmed().isEmpty()) return {QStringLiteral("Informe o número do cheque."), atencao, txt_numero};
    if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid())
        return {QStringLiteral("Informe a data de emissão."), atencao, msk_data_emissao};
    if (!(kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency()) > kvt::Currency()))
        return {QStringLiteral("Informe o valor do cheque."), atencao, txt_valor};
    if (txt_favorecido->text().trimmed().isEmpty()) return {QStringLiteral("Informe o favorecido."), atencao, txt_favorecido};
    return kvt::shell::Verificacao::ok();
}

bool emissao_cheque_formulario::GravaRegistro(bool novo)
{
    // A change starts from the cheque as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cChequeFormulario gravado;
    if (!novo && !ConfereGravado(gravado, cheque_)) return false;
    const cChequeFormulario mostrado = cheque_;
    cheque_.Empresa = gEmpresa;
    cheque_.NumeroCheque = txt_numero->text().trimmed();
    cheque_.DataEmissao = kvt::shell::DataDoCampo(msk_data_emissao);
    cheque_.Valor = *kvt::shell::ValorDaCaixa(txt_valor);
    cheque_.NomeFavorecido = txt_favorecido->text();
    cheque_.Historico = txt_historico->text();
    if (!novo) {
        gravado.AplicaEdicoes(mostrado, cheque_);
        cheque_ = gravado;
    } else if (cheque_.NumeroCheque == proposto_) {
        // The number the screen proposed may have gone to another workstation's cheque since: it
        // is proposed again here, with the cheques' writes of every other workstation held until
        // this save ends. A number typed by hand stays as typed.
        if (!gConexao->TravaEscritas(QStringLiteral("Cheque_Formulario"))) return false;
        cheque_.NumeroCheque = QString::number(cheque_.BuscaProximoNumero(gEmpresa));
    }
    // Under a savepoint, so a refused write leaves the transaction able to read the stored row.
    QString erro;
    const bool gravou = kvt::db::EmPasso(*gConexao, [&] {
        const bool feito = novo ? cheque_.Incluir() : cheque_.Alterar(gEmpresa, dataLembrada_, numeroLembrado_);
        if (!feito) erro = TextoErroBanco(QStringLiteral("Cheque Formulárioo"));
        return feito;
    });
    if (!gravou) {
        // The table's own message ("Cheque Formulário já Cadastrado!" for a number already given
        // that day), told once the transaction is over. The record goes back to the stored row,
        // so cancelling shows what the database holds, not what was typed.
        if (numeroLembrado_.isEmpty() || !cheque_.LocalizarCodigo(gEmpresa, dataLembrada_, numeroLembrado_))
            cheque_.Limpar();
        throw std::runtime_error(erro.toStdString());
    }
    dataLembrada_ = cheque_.DataEmissao;
    numeroLembrado_ = cheque_.NumeroCheque;
    return cheque_.LocalizarCodigo(gEmpresa, dataLembrada_, numeroLembrado_);
}

bool emissao_cheque_formulario::ConfirmaExclusao()
{
    if (cheque_.NumeroCheque.isEmpty()) return false;
    return TelaCadastro::ConfirmaExclusao();
}

bool emissao_cheque_formulario::ExcluiRegistro()
{
    cChequeFormulario gravado;
    return ConfereGravado(gravado, cheque_) && gravado.Excluir(gEmpresa, dataLembrada_, numeroLembrado_);
}

bool emissao_cheque_formulario::LocalizaRegistro(Movimento movimento)
{
    const auto avisa = [](const char* texto, const char* titulo, int icone) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), icone, QString::fromUtf8(titulo));
        return false;
    };
    switch (movimento) {
    case Movimento::Primeiro:
        if (cheque_.LocalizarPrimeiro(gEmpresa)) return true;
        return avisa("Não há registros nesta empresa.", "Erro de Verificação!", kvt::ui::vbInformation);
    case Movimento::Anterior:
        if (temRegistro() && cheque_.LocalizarAnterior()) return true;
        return avisa("Início de Arquivo.", "Atenção!", kvt::ui::vbExclamation);
    case Movimento::Proximo:
        if (temRegistro() && cheque_.LocalizarProximo()) return true;
        return avisa("Fim de Arquivo.", "Atenção!", kvt::ui::vbExclamation);
    case Movimento::Ultimo:
        return cheque_.LocalizarUltimo(gEmpresa);
    }
    return false;
}

void emissao_cheque_formulario::TeclaDaTela(int& keyCode, int shift)
{
    if (keyCode != kvt::shell::vbKeyF6 || shift != 0) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_imprimir);
}

void emissao_cheque_formulario::txt_numero_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        msk_data_emissao->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void emissao_cheque_formulario::msk_data_emissao_GotFocus()
{
    if (SomenteNumeros(msk_data_emissao->text()).isEmpty())
        msk_data_emissao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
}

void emissao_cheque_formulario::msk_data_emissao_LostFocus()
{
    const QDate d = kvt::shell::DataDoCampo(msk_data_emissao);
    if (d.isValid()) gDataDef = d;
}

void emissao_cheque_formulario::cmd_data_emissao_Click()
{
    msk_data_emissao->setText(kvt::shell::EscolheNoCalendario(msk_data_emissao->text()).value(0));
    msk_data_emissao_LostFocus();
    txt_valor->setFocus();
}

void emissao_cheque_formulario::txt_valor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_favorecido->setFocus();
        return;
    }
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void emissao_cheque_formulario::txt_valor_LostFocus()
{
    if (estado() == Estado::Navegando || txt_valor->text().trimmed().isEmpty()) return;
    if (kvt::shell::ConfereCaixaValor(txt_valor, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor do cheque.")))
        MostraExtenso();
}

void emissao_cheque_formulario::cbo_favorecido_LostFocus()
{
    if (cbo_favorecido->currentIndex() >= 0) {
        txt_favorecido->setText(cbo_favorecido->currentText());
        txt_historico->setFocus();
    } else if (focusWidget() != txt_favorecido) {
        txt_favorecido->clear();
        txt_favorecido->setFocus();
    }
}

void emissao_cheque_formulario::txt_favorecido_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_historico->setFocus();
}

// A new cheque offers the last history typed here.
void emissao_cheque_formulario::txt_historico_GotFocus()
{
    if (estado() != Estado::Incluindo) return;
    txt_historico->setText(ultimoHistorico_);
    txt_historico->selectAll();
}

void emissao_cheque_formulario::txt_historico_LostFocus() { ultimoHistorico_ = txt_historico->text(); }

void emissao_cheque_formulario::txt_historico_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

void emissao_cheque_formulario::cmd_imprimir_Click()
{
    EscolheImpressoraLaser(this);
    MostraExtenso();
    const ChequeFormularioImpresso c{txt_valor->text(), lbl_extenso->text(), txt_favorecido->text(),
                                     kvt::shell::DataDoCampo(msk_data_emissao)};
    ImprimeChequeNaImpressora(nomeTela(), true,
                              [&](kvt::print::Printer& p) { return ImprimeChequeFormularioContinuo(p, c, gCidadeEmpresa); });
    cmd_novo->setFocus();
}

}  // namespace kvt::payables
