#include "payables/cheque_listagem.h"

#include "payables/cheque_impressao.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

void escreveEm(kvt::print::Printer& p, double x, double y, const QString& texto)
{
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(texto);
}

// The frames of the copies on the page, each with its title.
void ImprimeMolduras(kvt::print::Printer& p, int copias)
{
    p.setFontSize(14);
    p.setDrawWidth(6);
    double t = 0;
    for (int i = 1; i <= copias; ++i) {
        t += 10 * i - 8;
        escreveEm(p, 3, t + 1.1, QStringLiteral("CÓPIA DE CHEQUE EMITIDO (FORMULÁRIO)"));
        p.Box(0, t, 20, t + 10);
    }
    p.setFontSize(10);
    p.setDrawWidth(4);
}

}  // namespace

bool ImprimeCopiasChequeFormulario(kvt::print::Printer& p, int empresa, const QDate& inicial, const QDate& final_)
{
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT Data, numero, Valor, Nome FROM Cheque_Emitidos
 WHERE Empresa = ? AND Data >= ? AND Data <= ?
 ORDER BY Data, numero)"),
                                            {empresa, inicial, final_});
    if (rs.failed() || rs.count() == 0) return false;
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    int naPagina = 0;
    double y = 0;
    for (int r = 0; r < rs.count(); ++r) {
        if (naPagina == 2) {
            ImprimeMolduras(p, naPagina);
            p.NewPage();
            naPagina = 0;
            y = 0;
        }
        p.PSet(0, 0);
        y += 10 * naPagina + 2;
        ++naPagina;
        const QDate data = rs.at(r, 0).toDate();
        QString mes;
        NomeMes(Format(data, QStringLiteral("dd/mm/yyyy")), mes);
        const kvt::Currency valor = rs.at(r, 2).toCurrency();
        escreveEm(p, 7, y + 2, QStringLiteral("Número do Cheque"));
        escreveEm(p, 11, y + 2, u' ' + QString::number(rs.at(r, 1).toInt()));
        escreveEm(p, 15, y + 2, QStringLiteral("R$"));
        escreveEm(p, 15.5, y + 2, Format(valor, QStringLiteral("###,##0.00")));
        escreveEm(p, 1, y + 3, ValorExtenso(valor));
        escreveEm(p, 1, y + 5, rs.at(r, 3).toString());
        escreveEm(p, 6, y + 6, gCidadeEmpresa + u',');
        escreveEm(p, 7.5, y + 6, u' ' + QString::number(data.day()));
        escreveEm(p, 8.5, y + 6, QStringLiteral("de"));
        escreveEm(p, 9.5, y + 6, mes);
        escreveEm(p, 12, y + 6, QStringLiteral("de"));
        escreveEm(p, 13, y + 6, u' ' + QString::number(data.year()));
        escreveEm(p, 8, y + 8, gNomeEmpresa);
    }
    ImprimeMolduras(p, naPagina);
    if (!p.EndDoc()) AvisaFalhaImpressao(p);
    return true;
}

listagem_cheque_formulario::listagem_cheque_formulario(QWidget* parent) : QDialog(parent)
{
    using kvt::shell::Botao;
    using kvt::shell::CampoData;
    setObjectName(QStringLiteral("listagem_cheque_formulario"));
    setWindowTitle(QStringLiteral("Listagem dos Cheques (formulário)"));
    msk_data_emissao = CampoData(this, "msk_data_emissao");
    cmd_data_emissao = Botao(this, "cmd_data_emissao", QStringLiteral("..."));
    msk_data_inicial = CampoData(this, "msk_data_inicial");
    cmd_data_inicial = Botao(this, "cmd_data_inicial", QStringLiteral("..."));
    msk_data_final = CampoData(this, "msk_data_final");
    cmd_data_final = Botao(this, "cmd_data_final", QStringLiteral("..."));
    cmd_imprimir = Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime (F6)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* g = new QGridLayout;
    const std::tuple<const char*, QLineEdit*, QPushButton*> linhas[] = {
        {"Data de Emissão", msk_data_emissao, cmd_data_emissao},
        {"Data Inicial", msk_data_inicial, cmd_data_inicial},
        {"Data Final", msk_data_final, cmd_data_final}};
    int linha = 0;
    for (const auto& [texto, campo, botao] : linhas) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(campo);
        g->addWidget(l, linha, 0);
        g->addWidget(campo, linha, 1);
        g->addWidget(botao, linha, 2);
        ++linha;
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmd_imprimir);
    botoes->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(g);
    raiz->addLayout(botoes);

    auto* w = new kvt::shell::EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .click(cmd_data_inicial, [this] { cmd_data_inicial_Click(); })
        .click(cmd_data_final, [this] { cmd_data_final_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {msk_data_emissao, msk_data_inicial}, {msk_data_inicial, msk_data_final}, {msk_data_final, cmd_imprimir}};
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        w->keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
    CentralizaForm(this);
}

void listagem_cheque_formulario::Form_Activate()
{
    if (kvt::shell::DataDoCampo(msk_data_emissao).isValid()) return;
    msk_data_emissao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
    msk_data_inicial->setFocus();
}

void listagem_cheque_formulario::Form_KeyDown(int& keyCode, int shift)
{
    if (keyCode != kvt::shell::vbKeyF6 || shift != 0) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_imprimir);
}

void listagem_cheque_formulario::cmd_data_emissao_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_emissao->text());
    if (LeData(r.value(1)).isValid()) {
        msk_data_inicial->setText(r.value(0));
        msk_data_final->setText(r.value(1));
        cmd_imprimir->setFocus();
    } else {
        msk_data_emissao->setText(r.value(0));
        msk_data_inicial->setFocus();
    }
}

void listagem_cheque_formulario::cmd_data_inicial_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_inicial->text());
    msk_data_inicial->setText(r.value(0));
    if (LeData(r.value(1)).isValid()) {
        msk_data_final->setText(r.value(1));
        cmd_imprimir->setFocus();
    } else {
        msk_data_final->setFocus();
    }
}

void listagem_cheque_formulario::cmd_data_final_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_final->text());
    if (LeData(r.value(1)).isValid()) {
        msk_data_inicial->setText(r.value(0));
        msk_data_final->setText(r.value(1));
    } else {
        msk_data_final->setText(r.value(0));
    }
    cmd_imprimir->setFocus();
}

bool listagem_cheque_formulario::ValidaCampos()
{
    const auto falta = [](const char* texto, QWidget* foco) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    using kvt::shell::DataDoCampo;
    if (!DataDoCampo(msk_data_emissao).isValid()) return falta("Informe a data de emissão.", msk_data_emissao);
    if (!DataDoCampo(msk_data_inicial).isValid()) return falta("Informe a data inicial.", msk_data_inicial);
    if (!DataDoCampo(msk_data_final).isValid()) return falta("Informe a data final.", msk_data_final);
    if (DataDoCampo(msk_data_final) < DataDoCampo(msk_data_inicial))
        return falta("Data final deve ser maior que a data inicial.", msk_data_final);
    return true;
}

void listagem_cheque_formulario::cmd_imprimir_Click()
{
    if (!ValidaCampos()) return;
    if (!EscolheImpressoraLaser(this)) return;
    ImprimeCopiasChequeFormulario(::Printer(), gEmpresa, kvt::shell::DataDoCampo(msk_data_inicial),
                                  kvt::shell::DataDoCampo(msk_data_final));
    cmd_sair->setFocus();
}

void listagem_cheque_formulario::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::payables
