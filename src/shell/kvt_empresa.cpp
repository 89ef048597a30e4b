#include "shell/kvt_empresa.h"

#include "platform/clock.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cEmpresa.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cParametro.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>

namespace kvt::shell {

namespace {

QString cupomFiscal(const char* chave)
{
    return LeIni(QStringLiteral("CUPOM FISCAL"), QString::fromUtf8(chave), gArquivoIni);
}

}  // namespace

bool ParametroLigado(int empresa, const QString& nome)
{
    cParametro p;
    return p.LocalizarCodigo(empresa, nome) && p.ValorLogico;
}

void CarregaUltimaEmpresa()
{
    cConfiguracaoInicial inicial;
    if (inicial.LocalizarCodigo(1)) {
        gEmpresa = inicial.Empresa;
        gContaBancaria = inicial.ContaBancaria.left(10).leftJustified(10, u' ');
        cEmpresa empresa;
        if (empresa.LocalizarCodigo(gEmpresa)) gNomeEmpresa = empresa.Nome;
        return;
    }
    inicial.Limpar();
    inicial.Codigo = 1;
    inicial.Empresa = 1;
    inicial.ContaBancaria = QStringLiteral("1");
    inicial.Opcao = 0;
    gEmpresa = 1;
    if (!inicial.Incluir())
        kvt::ui::MsgBox(QStringLiteral("Registro não incluído."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade"));
}

void LeDetalhesEmpresa()
{
    cEmpresa empresa;
    if (empresa.LocalizarCodigo(gEmpresa)) {
        gCidadeEmpresa = empresa.Cidade.trimmed();
        gUfEmpresa = empresa.UF.trimmed();
        gEmpresaGlobal = empresa.CodigoGlobal;
        return;
    }
    gCidadeEmpresa = QStringLiteral("Vudezov");
    gUfEmpresa = QStringLiteral("GO");
}

void LeConfiguracaoEmpresa()
{
    gCaixaUnificado = false;
    gQuantidadePeriodos = 2;
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa)) {
        gQuantidadePeriodos = c.QuantidadePeriodos;
        gCaixaUnificado = c.OpcoesSistema.mid(0, 1) == u"S";
        gAutomacao = c.OpcoesSistema.mid(4, 1) == u"S";
        return;
    }
    IncluiConfiguracaoPadrao();
}

void PreencheConfiguracaoPadrao(cConfiguracao& c, int empresa)
{
    using kvt::Currency;
    c.Empresa = empresa;
    c.QuantidadePeriodos = 2;
    c.QuantidadeBicos = 6;
    c.Opcao4 = 0;
    c.ValorCustoDuplicata = Currency();
    Currency* fixos[] = {&c.Opcao6,  &c.Opcao7,  &c.Opcao8,  &c.Opcao9,  &c.Opcao10, &c.Opcao11,
                         &c.Opcao12, &c.Opcao13, &c.Opcao14, &c.Opcao15, &c.Opcao16, &c.Opcao17,
                         &c.Opcao18, &c.Opcao19, &c.Opcao20, &c.Opcao21};
    // Tenths: 0,6 13,5 1,6 1,7 2,3 0,5 2,9 0,5 3,5 8,5 3,5 10,5 3,5 11,7 3,5 15,9
    const int decimos[] = {6, 135, 16, 17, 23, 5, 29, 5, 35, 85, 35, 105, 35, 117, 35, 159};
    for (int i = 0; i < 16; ++i) *fixos[i] = Currency::fromRaw(int64_t(decimos[i]) * (Currency::Scale / 10));
    c.OpcoesSistema = QStringLiteral("NNNNN00NN00000000   ");
    c.MensagemCobranca = QStringLiteral(".");
    c.QuantidadeIlhas = 1;
    c.CupomComplementarAutomatico = false;
    const QTime meiaNoite(0, 0, 0);
    for (QTime* h : {&c.HoraEncerrante1, &c.HoraEncerrante2, &c.HoraEncerrante3, &c.HoraEncerrante4,
                     &c.HoraEncerrante5, &c.HoraEncerrante6, &c.HoraEncerrante7, &c.HoraEncerrante8})
        *h = meiaNoite;
    c.ReducaoZAutomatica = false;
    c.ModoTef = 1;
    c.Opcao36 = 100;
    c.Opcao37 = true;
    c.PermiteAlterarAbertura = false;
    c.Opcao39 = false;
    c.AtualizaEstoque = true;
    c.NomePeriodo = QStringLiteral("PERIODO");
    c.Opcao42 = true;
    c.Opcao43 = true;
    c.InverteAberturaEncerrante = false;
    c.SolicitaSenhaCupom = true;
    c.ImprimeNotaAbastecimento = true;
    c.ValidaEstoque = false;
    c.ValidaSubEstoque = false;
    c.NumeroDuplicata = 0;
}

bool IncluiConfiguracaoPadrao()
{
    cConfiguracao c;
    PreencheConfiguracaoPadrao(c, gEmpresa);
    if (c.Incluir()) return true;
    kvt::ui::MsgBox(QStringLiteral("Erro ao incluir o registro de configuração do sistema!"), kvt::ui::vbInformation,
                    QStringLiteral("Erro de Integridade!"));
    return false;
}

int TipoMovimentoEstacao()
{
    const QString tipo = cupomFiscal("Tipo de Venda");
    if (tipo == u"CONVENIENCIA" || tipo == u"CUPOM FISCAL/CONVENIENCIA") return 3;
    if (cupomFiscal("ECF Instalada") == u"SIM") return 2;
    return 1;
}

void CarregaLiberacaoDigitacao()
{
    const int tipo = TipoMovimentoEstacao();
    cLiberacaoDigitacao l;
    if (l.LocalizarCodigo(gEmpresa, tipo)) {
        gEmpresaInicial = l.Empresa;
        gEmpresaFinal = l.Empresa;
        gDataInicial = l.DataInicial;
        gDataFinal = l.DataFinal;
        gPeriodoInicial = l.PeriodoInicial.left(1);
        gPeriodoFinal = l.PeriodoFinal.left(1);
        return;
    }
    l.Limpar();
    l.Empresa = gEmpresa;
    l.DataInicial = kvt::clock::today();
    l.DataFinal = kvt::clock::today();
    l.PeriodoInicial = QStringLiteral("1");
    l.PeriodoFinal = QStringLiteral("1");
    l.TipoMovimento = tipo;
    if (!l.Incluir())
        kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir o registro de liberação de digitação!"),
                        kvt::ui::vbInformation, QStringLiteral("Erro de Integridade"));
}

ParametrosEmpresa LeParametrosEmpresa()
{
    gCaixaUnificado = false;
    LeConfiguracaoEmpresa();
    gInternetBandaLarga = false;
    ParametrosEmpresa r;
    if (!ParametroLigado(1, QStringLiteral("Internet Banda Larga"))) return r;
    gInternetBandaLarga = true;
    r.bandaLarga = true;
    r.notificacaoPeriodica = ParametroLigado(1, QStringLiteral("ZUQ: Notificacao Periodica"));
    return r;
}

void PreencheEmpresas(QComboBox* combo)
{
    combo->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Empresas WHERE Inativo = ? ORDER BY Codigo"),
                                            {0});
    for (int i = 0; i < rs.count(); ++i) combo->addItem(rs.at(i, "Nome").toString(), rs.at(i, "Codigo").toInt());
    combo->setCurrentIndex(-1);
}

bool MostraEmpresa(QComboBox* combo, int codigo)
{
    const int i = combo->findData(codigo);
    combo->setCurrentIndex(i);
    return i >= 0;
}

bool VerificaEmpresaEcf(QComboBox* combo)
{
    if (cupomFiscal("ECF Instalada") == u"NAO") return true;
    const bool demonstracao = cupomFiscal("Cupom Demonstracao") == u"SIM";
    const QString nome = cupomFiscal("Nome da Empresa");
    if (combo->currentText() != nome) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            if (combo->currentText() == nome) break;
        }
    }
    if (combo->currentText() == nome || demonstracao) return true;
    kvt::ui::MsgBox(QStringLiteral("Empresa não configurada para usar cupom fiscal.\nEntre em contato com o suporte técnico."),
                    kvt::ui::vbCritical, QStringLiteral("Empresa Não Configurada!"));
    return false;
}

}  // namespace kvt::shell
