#include "fiscal/mapa_resumo_folha.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/event_wiring.h"
#include "shell/varneto_calendario.h"

#include <QCloseEvent>
#include <algorithm>
#include <cmath>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::fiscal {

namespace {

kvt::print::Printer* gImpressoraMapa = nullptr;

const QString kSecao = QStringLiteral("MAPA RESUMO");

bool leMargem(const QString& chave, double& valor)
{
    const QString texto = LeIni(kSecao, chave, gArquivoIni).trimmed();
    if (texto.isEmpty()) {
        kvt::ui::MsgBox("Informe a \"" + chave + "\" do Mapa Resumo, em centímetros, na seção [" + kSecao +
                            "] do arquivo " + gArquivoIni + ".",
                        kvt::ui::vbInformation, "Atenção!");
        return false;
    }
    const auto numero = kvt::Currency::parseBR(texto);
    if (!numero) {
        kvt::ui::MsgBox("A \"" + chave + "\" do Mapa Resumo na seção [" + kSecao + "] do arquivo " + gArquivoIni +
                            " não é um número: " + texto + ".",
                        kvt::ui::vbInformation, "Atenção!");
        return false;
    }
    valor = numero->toDouble();
    return true;
}

bool ehDataValida(const QString& texto) { return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid(); }

}  // namespace

kvt::print::Printer& ImpressoraMapaResumo()
{
    return gImpressoraMapa ? *gImpressoraMapa : ::Printer();
}

void DefineImpressoraMapaResumo(kvt::print::Printer* impressora) { gImpressoraMapa = impressora; }

bool LeMargensMapaResumo(MargensMapaResumo& margens)
{
    return leMargem(QStringLiteral("Margem Superior"), margens.superior) &&
           leMargem(QStringLiteral("Margem Esquerda"), margens.esquerda);
}

void PreparaPaginaMapaResumo(kvt::print::Printer& p)
{
    using namespace kvt::print;
    p.setColorMode(vbPRCMColor);
    p.setScaleMode(vbCentimeters);
    p.setPrintQuality(vbPRPQLow);
    p.setPaperSize(vbPRPSLegal);
    p.setOrientation(vbPRORLandscape);
}

kvt::Currency ImpostoDebitado(kvt::Currency icms12, kvt::Currency icms17, bool cortaCentavos)
{
    if (icms12 <= kvt::Currency() && icms17 <= kvt::Currency()) return {};
    // Each part as an integer of 10^-6 (four places of the amount times a percentage).
    const kvt::Int128 parte12 = kvt::Int128(icms12.raw()) * 12;
    const kvt::Int128 parte17 = kvt::Int128(icms17.raw()) * 17;
    if (cortaCentavos) {
        // Division of integers cuts toward zero: 10^-6 down to cents.
        const auto centavos = [](kvt::Int128 v) { return kvt::Currency::fromRaw(int64_t(v / 10000) * 100); };
        return centavos(parte12) + centavos(parte17);
    }
    return kvt::Currency::fromRaw(kvt::roundScaled(parte12 + parte17, 100, kvt::Rounding::HalfEven));
}

void OcupaLarguraImpressa(kvt::print::Printer& p, double margemEsquerda)
{
    p.setScaleFactors(1, 1);
    p.setScaleFactors(p.ScaleWidth() / (26 + 2 * margemEsquerda), 1);
}

QString FormataValorMapa(kvt::Currency valor) { return Format(valor, QStringLiteral("###,###,##0.00")); }

// PaginaMapaResumo ----------------------------------------------------------------------------

void PaginaMapaResumo::fonte(double tamanho, bool negrito)
{
    p_.setFontSize(tamanho);
    p_.setFontBold(negrito);
}

QString PaginaMapaResumo::esquerda(const QString& texto, double x1, double x2, double y)
{
    return ImprimeEsquerda(p_, texto, x0_ + x1, x0_ + x2, y0_ + y, imprime_);
}

QString PaginaMapaResumo::centro(const QString& texto, double x1, double x2, double y)
{
    return ImprimeCentro(p_, texto, x0_ + x1, x0_ + x2, y0_ + y, imprime_);
}

QString PaginaMapaResumo::direita(const QString& texto, double x1, double x2, double y)
{
    return ImprimeDireita(p_, texto, x0_ + x1, x0_ + x2, y0_ + y, imprime_);
}

void PaginaMapaResumo::linha(double x1, double y1, double x2, double y2)
{
    if (imprime_) p_.Line(x0_ + x1, y0_ + y1, x0_ + x2, y0_ + y2);
}

// The book's frame ----------------------------------------------------------------------------

double ImprimeCabecalhoLivro(kvt::print::Printer& p, double L, double T, const CabecalhoLivro& c, cEmpresa& empresa)
{
    PreparaPaginaMapaResumo(p);
    OcupaLarguraImpressa(p, L);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(true);
    p.setFontBold(false);
    ImprimeEsquerda(p, QString(), L, L + 26, 0, true);   // opens the page
    p.setFontBold(true);
    p.setDrawWidth(1);
    p.setForeColor(kvt::print::vbBlack);
    empresa.Limpar();
    empresa.LocalizarCodigo(gEmpresa);

    PaginaMapaResumo pg(p, L, T);
    pg.horizontal(0, 26, 0);
    pg.vertical(0, 0, 3.2);
    pg.vertical(26, 0, 3.2);
    pg.horizontal(0, 26, 3.2);
    pg.horizontal(0, 26, 3.2);
    for (double y : {0.6, 1.2, 1.8}) pg.horizontal(0, 26, y);
    for (double x : {17.0, 22.0}) pg.vertical(x, 0, 0.6);
    pg.vertical(18.5, 0.6, 1.2);
    for (double x : {11.0, 18.0, 19.5}) pg.vertical(x, 1.2, 1.8);
    for (const auto& [de, ate] : c.regrasSubtitulo) pg.horizontal(de, ate, 2.5);
    for (double x : c.colunasInteiras) pg.vertical(x, 1.8, 3.2);
    for (double x : c.colunasInferiores) pg.vertical(x, 2.5, 3.2);

    pg.fonte(12, true);
    // The title stays within its cell where the printer's font draws wider.
    for (double tamanho = 12; tamanho > 8 && p.TextWidth(c.titulo) > 16.8;) p.setFontSize(tamanho -= 0.5);
    pg.centro(c.titulo, 0, 17, 0.05);
    p.setFontSize(8);
    pg.esquerda(QStringLiteral("NÚMERO"), 17.2, 22, 0.15);
    pg.esquerda(QStringLiteral("DATA"), 22.2, 26, 0.15);
    pg.esquerda(QStringLiteral("NOME"), 0.2, 20, 0.75);
    pg.esquerda(QStringLiteral("INSCRIÇÃO ESTADUAL"), 18.7, 26, 0.75);
    pg.esquerda(QStringLiteral("ENDEREÇO"), 0.2, 11, 1.35);
    pg.esquerda(QStringLiteral("MUNICÍPIO"), 11.2, 19, 1.35);
    pg.esquerda(QStringLiteral("UF"), 18.2, 20.1, 1.35);
    pg.esquerda(QStringLiteral("CNPJ"), 19.7, 26, 1.35);
    // Each value keeps clear of its label, however wide the printer draws the label.
    const auto aposRotulo = [&p](const QString& rotulo, double x) { return x + 0.08 + p.TextWidth(rotulo) + 0.1; };
    const double fimNome = aposRotulo(QStringLiteral("NOME"), 0.2);
    const double fimInscricao = aposRotulo(QStringLiteral("INSCRIÇÃO ESTADUAL"), 18.7);
    const double fimEndereco = aposRotulo(QStringLiteral("ENDEREÇO"), 0.2);
    const double fimMunicipio = aposRotulo(QStringLiteral("MUNICÍPIO"), 11.2);
    const double fimUF = aposRotulo(QStringLiteral("UF"), 18.2);
    const double fimCnpj = aposRotulo(QStringLiteral("CNPJ"), 19.7);

    pg.fonte(8, false);
    for (const TituloColuna& t : c.titulos) pg.centro(QString::fromUtf8(t.texto), t.x1, t.x2, t.y);

    pg.fonte(12, false);
    if (!c.numero.isEmpty()) pg.centro(c.numero, 18.5, 22, 0.1);
    pg.centro(c.data, 23, 26, 0.1);
    pg.esquerda(empresa.Nome, std::max(1.5, fimNome), 20, 0.7);
    pg.esquerda(empresa.InscricaoEstadual, std::max(22.0, fimInscricao), 26, 0.7);
    pg.esquerda(empresa.Endereco.trimmed() + QStringLiteral(", ") + empresa.Bairro.trimmed(), std::max(2.0, fimEndereco), 11,
                1.3);
    pg.esquerda(empresa.Cidade, std::max(13.0, fimMunicipio), 19, 1.3);
    pg.centro(empresa.UF, std::max(18.5, fimUF), 19.5, 1.3);
    pg.esquerda(FormataCnpj(empresa.CGC), std::max(21.0, fimCnpj), 26, 1.3);
    return kInicioLinhasLivro;
}

void ImprimeRodapeLivro(PaginaMapaResumo& pg, double Y, const QString& observacao1, const QString& observacao2,
                        bool divisaoDesdeTopo)
{
    pg.printer().setFontBold(false);
    pg.vertical(0, Y, Y + 3);
    pg.vertical(26, Y, Y + 3);
    pg.horizontal(0, 26, Y + 3);
    pg.horizontal(0, 26, Y + 0.5);
    pg.horizontal(0, 26, Y + 1);
    pg.vertical(13, divisaoDesdeTopo ? Y : Y + 0.5, Y + 3);
    pg.horizontal(13, 26, Y + 2);
    pg.vertical(19, Y + 2, Y + 3);
    pg.centro(QStringLiteral("OBSERVAÇÕES"), 0, 13, Y + 0.6);
    pg.centro(QStringLiteral("RESPONSÁVEL PELO ESTABELECIMENTO"), 13, 26, Y + 0.6);
    pg.esquerda(QStringLiteral("NOME"), 13.2, 26, Y + 1.1);
    pg.esquerda(QStringLiteral("FUNÇÃO"), 13.2, 19, Y + 2.1);
    pg.esquerda(QStringLiteral("ASSINATURA"), 19.2, 26, Y + 2.1);
    if (!observacao1.isEmpty()) pg.esquerda(observacao1, 0.2, 13, Y + 1.1);
    if (!observacao2.isEmpty()) pg.esquerda(observacao2, 0.2, 13, Y + 1.6);
}

double ProximaLinhaLivro(double y) { return std::round((y + 0.4) * 10000.0) / 10000.0; }

void ImprimeTotaisRodapeLivro(PaginaMapaResumo& pg, double& Y, const std::vector<TotalCelula>& totais,
                              const std::vector<double>& regras, const QString& observacao1,
                              const QString& observacao2, bool divisaoDesdeTopo)
{
    kvt::print::Printer& p = pg.printer();
    Y = ProximaLinhaLivro(Y);
    const double y = Y + 0.15;
    p.setFontBold(true);
    pg.centro(QStringLiteral("** TOTAIS DO DIA"), 0, 4, y);
    for (const TotalCelula& t : totais) pg.direita(FormataValorMapa(t.valor), t.x1, t.x2, y);
    p.setFontBold(false);
    for (double x : regras) pg.vertical(x, Y, Y + 0.5);
    ImprimeRodapeLivro(pg, Y, observacao1, observacao2, divisaoDesdeTopo);
    if ((!p.EndDoc() || p.failed()) && !p.cancelled())
        kvt::ui::MsgBox(p.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
}

// TelaEmissaoMapaResumo -----------------------------------------------------------------------

TelaEmissaoMapaResumo::TelaEmissaoMapaResumo(const char* nome, const QString& titulo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data = kvt::shell::CampoData(frm_dados, "msk_data");
    msk_data_i = kvt::shell::CampoData(frm_dados, "msk_data_i");
    msk_data_f = kvt::shell::CampoData(frm_dados, "msk_data_f");
    cmd_data = kvt::shell::Botao(frm_dados, "cmd_data", QStringLiteral("..."));
    cmd_data_i = kvt::shell::Botao(frm_dados, "cmd_data_i", QStringLiteral("..."));
    cmd_data_f = kvt::shell::Botao(frm_dados, "cmd_data_f", QStringLiteral("..."));
    cmd_imprimir = kvt::shell::Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));

    grade_ = new QGridLayout(frm_dados);
    const std::pair<const char*, QLineEdit*> linhas[] = {
        {"Data de &emissão", msk_data}, {"&Data inicial", msk_data_i}, {"D&ata final", msk_data_f}};
    QPushButton* calendarios[] = {cmd_data, cmd_data_i, cmd_data_f};
    for (int i = 0; i < 3; ++i) {
        auto* rotulo = new QLabel(QString::fromUtf8(linhas[i].first), frm_dados);
        rotulo->setBuddy(linhas[i].second);
        grade_->addWidget(rotulo, i, 0);
        grade_->addWidget(linhas[i].second, i, 1);
        grade_->addWidget(calendarios[i], i, 2);
    }

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& k, int shift) { Form_KeyDown(k, shift); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void TelaEmissaoMapaResumo::terminaLayout()
{
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frm_dados);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmd_imprimir);
    botoes->addWidget(cmd_sair);
    principal->addLayout(botoes);
}

void TelaEmissaoMapaResumo::Form_Load() { CentralizaForm(this); }

void TelaEmissaoMapaResumo::encadeiaEnter(const std::vector<QWidget*>& ordem)
{
    auto* ev = kvt::shell::EventWiring::of(this);
    for (size_t i = 0; i < ordem.size(); ++i) {
        QWidget* proximo = i + 1 < ordem.size() ? ordem[i + 1] : cmd_imprimir;
        ev->keyPress(ordem[i], [proximo](int& tecla) {
            if (tecla != 13) return;
            tecla = 0;
            proximo->setFocus();
        });
    }
}

void TelaEmissaoMapaResumo::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void TelaEmissaoMapaResumo::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }

void TelaEmissaoMapaResumo::Form_KeyDown(int& keyCode, int)
{
    if (keyCode != kvt::shell::vbKeyF6) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_imprimir);
}

void TelaEmissaoMapaResumo::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1);
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) {
        const QString hoje = gDataDef.toString(QStringLiteral("dd/MM/yyyy"));
        msk_data->setText(hoje);
        msk_data_i->setText(hoje);
        msk_data_f->setText(hoje);
        cmd_imprimir->setFocus();
    }
}

void TelaEmissaoMapaResumo::Form_Unload(int&)
{
    GravaAuditoria(1, objectName(), 11);
    liberaObjetos();
}

void TelaEmissaoMapaResumo::cmd_data_Click()
{
    msk_data->setText(kvt::shell::EscolheNoCalendario(msk_data->text()).value(0));
    cmd_imprimir->setFocus();
    gString = QStringLiteral(" ");
}

void TelaEmissaoMapaResumo::cmd_data_i_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_i->text());
    gString.clear();
    msk_data_i->setText(r.value(0));
    if (ehDataValida(r.value(1))) {
        msk_data_f->setText(r.value(1));
        cmd_imprimir->setFocus();
    } else {
        msk_data_f->setFocus();
    }
}

void TelaEmissaoMapaResumo::cmd_data_f_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_f->text());
    gString.clear();
    if (ehDataValida(r.value(1))) {
        msk_data_i->setText(r.value(0));
        msk_data_f->setText(r.value(1));
    } else {
        msk_data_f->setText(r.value(0));
    }
    cmd_imprimir->setFocus();
}

QDate TelaEmissaoMapaResumo::dataInicial() const { return kvt::shell::DataDoCampo(msk_data_i); }
QDate TelaEmissaoMapaResumo::dataFinal() const { return kvt::shell::DataDoCampo(msk_data_f); }

bool TelaEmissaoMapaResumo::ValidaCampos()
{
    auto falha = [](QLineEdit* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return falha(msk_data, QStringLiteral("Informe a data de emissão."));
    if (!dataInicial().isValid()) return falha(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!dataFinal().isValid()) return falha(msk_data_f, QStringLiteral("Informe a data final."));
    if (dataFinal() < dataInicial())
        return falha(msk_data_f, "Data final deve ser maior ou igual a " +
                                     dataInicial().toString(QStringLiteral("dd/MM/yyyy")) + ".");
    return true;
}

void TelaEmissaoMapaResumo::cmd_imprimir_Click()
{
    imprime_ = 1;
    if (!ValidaCampos()) return;
    GravaAuditoria(1, objectName(), 7);
    ImprimeMapaResumo();
}

void TelaEmissaoMapaResumo::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::fiscal
