/*
 * Recomputes a month's automatic payroll lines and supplies the formulas behind each item's
 * quantity and amount. A run checks the month's table, reloads the catalogue, then deletes and
 * regenerates each selected employee's lines, passing every item through acceptance, quantity and
 * amount in that order. The steps share the current month, employee and item, so DefineMes and
 * DefineFuncionario must succeed before the formulas are called. Composed bases are summed from
 * lines already stored, which makes the order of writing part of the calculation.
 */
#include "staff/motor_folha.h"

#include "records/cMovimentoFolha.h"

#include <set>

namespace kvt::staff {

using kvt::Currency;

QString MesAnoDaTela(const QString& mmYyyy)
{
    return mmYyyy.mid(3, 4) + mmYyyy.left(2);
}

QString TelaDoMesAno(const QString& yyyymm)
{
    return yyyymm.mid(4, 2) + QLatin1Char('/') + yyyymm.left(4);
}

int MesDaFolha(const QString& yyyymm) { return yyyymm.mid(4, 2).toInt(); }
int AnoDaFolha(const QString& yyyymm) { return yyyymm.left(4).toInt(); }

// A last entry without its two fillers still counts: "01@xx05@" has 8 characters and (8 + 2) / 5
// gives 2, as the full 10 do.
int QuantidadeCodigosBase(const QString& base)
{
    // Length / 5 rounded; a length never ends in a half.
    return (int(base.size()) + 2) / 5;
}

int RetiraString(const QString& base, int n)
{
    if (base.isEmpty() || n < 1) return 0;
    qsizetype inicio = 0;
    for (int k = 1; k <= n; ++k) {
        const qsizetype arroba = base.indexOf(QLatin1Char('@'), inicio);
        if (arroba < 0) return 0;
        if (k == n) {
            // The code is read as the system's Val reads it: blanks skipped, leading digits.
            const QString texto = base.mid(inicio, arroba - inicio).trimmed();
            int valor = 0;
            for (const QChar c : texto) {
                // Text with no leading digit gives 0, which the composed base skips like a missing
                // position.
                if (!c.isDigit()) break;
                valor = valor * 10 + c.digitValue();
            }
            return valor;
        }
        // Skips the "@" and its two fillers: in "01@xx05@xx" the first "@" is at 2, so the second
        // code is read from 5.
        inicio = arroba + 3;
    }
    return 0;
}

QString VerificaFaixasINSS(const cTabelaFolha& t)
{
    const Currency limites[4] = {t.ValorFinal1, t.ValorFinal2, t.ValorFinal3, t.ValorFinal4};
    const QString mes = TelaDoMesAno(t.MesAno);
    bool fimDasFaixas = false;
    for (int i = 0; i < 4; ++i) {
        if (limites[i] < Currency()) {
            return QStringLiteral("A faixa %1 do INSS da tabela da folha de %2 tem valor final negativo.")
                .arg(i + 1).arg(mes);
        }
        // Going on after a zero bound lets a later non-zero one be found as a gap: with 1000, 0,
        // 0, 3000 the message names brackets 3 and 4.
        if (limites[i].isZero()) {
            fimDasFaixas = true;
            continue;
        }
        if (fimDasFaixas) {
            return QStringLiteral("A tabela da folha de %1 tem um intervalo nas faixas do INSS: a faixa %2 não tem "
                                  "valor final e a faixa %3 tem.")
                .arg(mes).arg(i).arg(i + 1);
        }
        // Equal upper bounds are a valid table: the first of them takes the bases up to it.
        if (i > 0 && limites[i] < limites[i - 1]) {
            return QStringLiteral("A tabela da folha de %1 tem faixas do INSS sobrepostas: o valor final da faixa %2 "
                                  "deve ser maior ou igual ao da faixa %3.")
                .arg(mes).arg(i + 1).arg(i);
        }
    }
    return {};
}

Currency Centavos(Currency v)
{
    return v.round(2, Rounding::HalfAwayFromZero);
}

Currency MultiplicaDivide(Currency a, Currency b, int divisor)
{
    // a.raw × b.raw is the value at eight places; cents are two.
    const Int128 produto = Int128(a.raw()) * b.raw();
    // The divisor is folded into the scale change so that rounding happens once. For 20 × 1500.00
    // ÷ 30, 200000 × 15000000 over 30000000 gives 100000 cents, and the final × 100 restores the
    // four stored places.
    const int64_t divisorCentavos = int64_t(Currency::Scale) * Currency::Scale / 100 * divisor;
    return Currency::fromRaw(roundScaled(produto, divisorCentavos, Rounding::HalfAwayFromZero) * 100);
}

// ---------------------------------------------------------------------------------------------

MotorFolha::MotorFolha(db::cConexao& con, int empresa)
    : con_(con), empresa_(empresa), funcionario_(&con), item_(&con)
{
}

// Month and table row change together and only on success; a refused month leaves the previous one
// in force, so the answer must be checked.
bool MotorFolha::DefineMes(const QString& yyyymm)
{
    cTabelaFolha t(&con_);
    if (!t.LocalizarCodigo(yyyymm)) return false;
    tabela_ = t;
    mesAno_ = yyyymm;
    return true;
}

bool MotorFolha::DefineFuncionario(int codigo)
{
    cFuncionario f(&con_);
    if (!f.LocalizarCodigo(empresa_, codigo)) return false;
    funcionario_ = f;
    direitos_ = {};
    const auto rs = con_.AbreRecordset(QStringLiteral(R"(SELECT [Adicional de Periculosidade], [Adicional Noturno],
       [Vale Transporte], [Seguro de Vida], [Cesta Basica]
  FROM Funcionario WHERE Empresa = ? AND Codigo = ?)"),
                                       {empresa_, codigo});
    if (rs.count() > 0) {
        const auto direito = [&](int coluna) { return rs.at(0, coluna).isNull() || rs.at(0, coluna).toBool(); };
        direitos_ = {direito(0), direito(1), direito(2), direito(3), direito(4)};
    }
    return true;
}

void MotorFolha::RecarregaCatalogo()
{
    // Clearing invalidates the pointers ItemCatalogo gave out, so no reload may happen while one
    // is held or while the generation loop walks the map.
    catalogo_.clear();
    const auto rs = con_.AbreRecordset(QStringLiteral("SELECT * FROM Tabela_Provento_Desconto ORDER BY Codigo"));
    for (int i = 0; i < rs.count(); ++i) {
        db::Recordset r = rs;
        r.setPosition(i);
        cTabelaProventoDesconto item(&con_);
        item.carregar(r);
        catalogo_.emplace(item.Codigo, item);
    }
    catalogoLido_ = true;
}

const cTabelaProventoDesconto* MotorFolha::ItemCatalogo(int codigo) const
{
    const auto it = catalogo_.find(codigo);
    return it == catalogo_.end() ? nullptr : &it->second;
}

bool MotorFolha::DefineItem(int codigo)
{
    if (!catalogoLido_) RecarregaCatalogo();
    const cTabelaProventoDesconto* i = ItemCatalogo(codigo);
    if (i == nullptr) {
        // A blank item takes over, so an unknown code does not compute with the previous item's
        // base or percentage.
        item_ = cTabelaProventoDesconto(&con_);
        item_.Codigo = codigo;
        return false;
    }
    item_ = *i;
    return true;
}

QStringList MotorFolha::tomaAvisos()
{
    QStringList a;
    a.swap(avisos_);
    return a;
}

std::optional<Currency> MotorFolha::ValorLinha(const QString& yyyymm, int codigo)
{
    const auto rs = con_.AbreRecordset(
        QStringLiteral("SELECT Valor FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ?"
                       " AND [Codigo do Funcionario] = ? AND [Codigo do Movimento] = ?"),
        {empresa_, yyyymm, funcionario_.Codigo, codigo});
    if (rs.count() == 0) return std::nullopt;
    return rs.at(0, 0).toCurrency();
}

Currency MotorFolha::valorDaLinha(int codigo)
{
    return ValorLinha(mesAno_, codigo).value_or(Currency());
}

Currency MotorFolha::somaLinhas(const QList<int>& codigos)
{
    // An empty list would build "IN ()", which standard SQL rejects.
    if (codigos.isEmpty()) return {};
    QString marcas;
    db::Params p{empresa_, mesAno_, funcionario_.Codigo};
    for (int c : codigos) {
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        p.push_back(c);
    }
    // A code listed twice adds its line twice, as reading the list slot by slot does.
    Currency total;
    const auto rs = con_.AbreRecordset(
        QStringLiteral("SELECT [Codigo do Movimento], Valor FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ?"
                       " AND [Codigo do Funcionario] = ? AND [Codigo do Movimento] IN (") + marcas + QStringLiteral(")"),
        p);
    for (int c : codigos)
        for (int i = 0; i < rs.count(); ++i)
            if (rs.at(i, 0).toInt() == c) total += rs.at(i, 1).toCurrency();
    return total;
}

// Works on the current item, so DefineItem must have run for the wanted code. A listed code whose
// line is not yet stored adds nothing.
Currency MotorFolha::CalculaBaseCalculoComposta()
{
    QList<int> codigos;
    const int n = QuantidadeCodigosBase(item_.BaseCalculo);
    for (int k = 1; k <= n; ++k) {
        const int c = RetiraString(item_.BaseCalculo, k);
        if (c != 0) codigos.push_back(c);
    }
    Currency base = somaLinhas(codigos);
    // INSS falls on pay net of absences, so the stored absence lines come off the listed sum.
    if (item_.Codigo == CodINSS) base -= somaLinhas({CodFaltas, CodSemanasFalta});
    return Centavos(base);
}

Currency MotorFolha::CalculaBaseCalculo(int codigo)
{
    DefineItem(codigo);
    Currency base;
    if (!item_.BaseCalculo.trimmed().isEmpty()) base = CalculaBaseCalculoComposta();
    switch (codigo) {
    case CodSalario:
        base = funcionario_.SalarioBase;
        break;
    case CodSalarioFamilia:
        // The composed base only chooses between the two amounts; a base equal to the limit still
        // gets the first. The amount chosen is returned as the base, to be multiplied by the
        // number of dependants.
        if (tabela_) base = base > tabela_->SalarioFamiliaAcimaDe ? tabela_->SalarioFamilia2 : tabela_->SalarioFamilia1;
        break;
    case Cod13Adiantamento: {
        // Reads the year's month 14 whatever the current month, so the salary and hazard lines
        // must be stored there first; codes 1 and 5 precede 505 in the run.
        const QString mes14 = QString::number(AnoDaFolha(mesAno_)) + QStringLiteral("14");
        const Currency soma = ValorLinha(mes14, CodSalario).value_or(Currency()) +
                              ValorLinha(mes14, CodPericulosidade).value_or(Currency());
        // Dividing four-place units by 200 halves the sum and reaches cents in one rounding:
        // 1000.01 is 10000100, giving 50000.5, hence 50001 cents.
        return Currency::fromRaw(roundScaled(soma.raw(), 200, Rounding::HalfAwayFromZero) * 100);
    }
    case CodCestaBasica:
        if (tabela_) base = tabela_->CestaBasica;
        break;
    default:
        break;
    }
    return Centavos(base);
}

// Needs INSS as the current item. Upper bounds are inclusive and the first match wins, which
// relies on the ascending scale VerificaFaixasINSS demands; an unused bound of 0 never takes a
// positive base. The rate found applies to the whole base, not bracket by bracket.
Currency MotorFolha::CalculaPercentualINSS()
{
    if (!tabela_) return {};
    const Currency base = CalculaBaseCalculoComposta();
    const cTabelaFolha& t = *tabela_;
    if (base <= t.ValorFinal1) return t.Percentual1;
    if (base <= t.ValorFinal2) return t.Percentual2;
    if (base <= t.ValorFinal3) return t.Percentual3;
    if (base <= t.ValorFinal4) return t.Percentual4;
    return {};
}

int MotorFolha::CalculaDependente()
{
    const int mes = MesDaFolha(mesAno_);
    if (mes == 13 || mes == 14 || mes < 1 || mes > 12) return 0;
    const QDate ultimo(AnoDaFolha(mesAno_), mes, QDate(AnoDaFolha(mesAno_), mes, 1).daysInMonth());
    const auto rs = con_.AbreRecordset(
        QStringLiteral("SELECT [Data de Nascimento], Invalido FROM Dependente WHERE Empresa = ? AND [Codigo do Funcionario] = ?"),
        {empresa_, funcionario_.Codigo});
    int n = 0;
    for (int i = 0; i < rs.count(); ++i) {
        if (rs.at(i, 1).toBool()) {
            ++n;
            continue;
        }
        const QDate nascimento = rs.at(i, 0).toDate();
        if (!nascimento.isValid()) continue;
        const int anos = ultimo.year() - nascimento.year();
        // Only years and months are compared, so a child stops counting in the month of the 14th
        // birthday. For 06/2024, a birth in July 2010 counts and one in June 2010 does not.
        if (anos < 14 || (anos == 14 && nascimento.month() > ultimo.month())) ++n;
    }
    return n;
}

int MotorFolha::CalculaDiasTrabalhados()
{
    const QDate a = funcionario_.DataAdmissao;
    // The admission month is taken as 30 days, first day included: admission on the 10th gives 21.
    if (a.isValid() && a.year() == AnoDaFolha(mesAno_) && a.month() == MesDaFolha(mesAno_)) return 31 - a.day();
    if (!catalogoLido_) RecarregaCatalogo();
    const cTabelaProventoDesconto* salario = ItemCatalogo(CodSalario);
    return salario ? salario->Fracao : 0;
}

int MotorFolha::Calcula13Salario()
{
    QDate a = funcionario_.DataAdmissao;
    if (!a.isValid()) {
        // The 0 returned here makes the salary amount zero, so no line is written; the warning
        // waits for tomaAvisos.
        avisos_ << QStringLiteral("Funcionario.: ") + funcionario_.Nome;
        return 0;
    }
    const int ano = AnoDaFolha(mesAno_);
    if (a.year() < ano) return 12;
    if (a.year() > ano) return 0;
    // The admission month counts when at least 15 days remain, the first included. 17 March leaves
    // 15 and gives 13 - 3 = 10; 18 March leaves 14, moves to April and gives 9.
    if (a.day() >= 15 && a.daysInMonth() - a.day() + 1 < 15) a = QDate(a.year(), a.month(), 1).addMonths(1);
    // Admission late in December has just moved into the next year and earns nothing.
    if (a.year() > ano) return 0;
    return 13 - a.month();
}

int MotorFolha::QuantidadeFaltas(bool semanas)
{
    const PeriodoFolha p = PeriodoDaFolha(mesAno_);
    if (!p.inicio.isValid()) return 0;
    // Week 1 runs to the first Saturday on or after the start; then Sunday to Saturday.
    const QDate primeiroSabado = p.inicio.addDays((6 - p.inicio.dayOfWeek() + 7) % 7);
    const auto rs = con_.AbreRecordset(
        QStringLiteral("SELECT Data, Abonada, Justificada FROM Movimento_Falta_Funcionario"
                       " WHERE Empresa = ? AND [Codigo do Funcionario] = ? AND Data BETWEEN ? AND ?"),
        {empresa_, funcionario_.Codigo, p.inicio, p.fim});
    std::set<qint64> marcadas;
    int dias = 0;
    for (int i = 0; i < rs.count(); ++i) {
        // An absence with Abonada set counts for nothing; a justified one still marks its week but
        // adds no day.
        if (rs.at(i, 1).toInt() != 0) continue;
        const QDate d = rs.at(i, 0).toDate();
        // The set keeps one entry per week however many absences it holds. Days 1 to 7 after the
        // first Saturday give week 2; day 8 gives 2 + 7 / 7 = 3.
        marcadas.insert(d <= primeiroSabado ? 1 : 2 + (primeiroSabado.daysTo(d) - 1) / 7);
        if (rs.at(i, 2).toInt() == 0) ++dias;
    }
    return semanas ? int(marcadas.size()) : dias;
}

Currency MotorFolha::TotalizaFaltaCaixa()
{
    const PeriodoFolha p = PeriodoDaFolha(mesAno_);
    if (!p.inicio.isValid()) return {};
    const auto f = con_.ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Falta_Caixa"
                       " WHERE Empresa = ? AND [Codigo do Funcionario] = ? AND Data BETWEEN ? AND ?"),
        {empresa_, funcionario_.Codigo, p.inicio, p.fim});
    return Centavos(f.toCurrency());
}

bool MotorFolha::AceitaProventoDesconto(int codigo)
{
    switch (codigo) {
    case CodPericulosidade: return direitos_.periculosidade;
    case CodAdicionalNoturno: return direitos_.noturno;
    case CodSalarioFamilia: return CalculaDependente() > 0;
    case Cod13Adiantamento: return MesDaFolha(mesAno_) == 14;
    case CodFaltas: return QuantidadeFaltas(false) > 0;
    case CodSemanasFalta: return QuantidadeFaltas(true) > 0;
    case CodValeTransporte: return direitos_.valeTransporte;
    case CodSeguroVida: return direitos_.seguroVida;
    case CodCestaBasica: return direitos_.cestaBasica;
    case CodValorFixo: return DefineItem(codigo) && item_.Automatico;
    default: return true;
    }
}

// The unit depends on the item: days or months for salary, a percentage, or a count.
// CalculaProventoDesconto divides according to that unit, so the two switches must change
// together.
Currency MotorFolha::PreparaQuantidade(int codigo)
{
    const bool temItem = DefineItem(codigo);
    const int mes = MesDaFolha(mesAno_);
    switch (codigo) {
    case CodSalario:
        return Currency(mes == 13 || mes == 14 ? Calcula13Salario() : CalculaDiasTrabalhados());
    case CodPericulosidade:
    case CodAdicionalNoturno:
    case CodPercentual:
    case Cod13Adiantamento:
    case CodValeTransporte:
        return temItem ? Centavos(item_.Percentual) : Currency();
    case CodSalarioFamilia: return Currency(CalculaDependente());
    case CodFaltas: return Currency(QuantidadeFaltas(false));
    case CodSemanasFalta: return Currency(QuantidadeFaltas(true));
    case CodINSS: return temItem ? Centavos(CalculaPercentualINSS()) : Currency();
    case CodSeguroVida:
    case CodTrintaAvos: return Currency(1);
    case CodCestaBasica: {
        if (!temItem) return {};
        // Both fields serve as percentages of the base here: any unjustified absence selects
        // Percentual, none selects Valor.
        const Currency q = QuantidadeFaltas(false) > 0 ? item_.Percentual : item_.Valor;
        return Centavos(q);
    }
    case CodValorFixo: return Currency(temItem && item_.Automatico ? 1 : 0);
    default: return {};
    }
}

Currency MotorFolha::CalculaProventoDesconto(int codigo, Currency q)
{
    const int mes = MesDaFolha(mesAno_);
    switch (codigo) {
    case CodSalario: {
        const Currency b = CalculaBaseCalculo(codigo);
        // The quantity is months in 13 and 14, days otherwise. With 12 months and a salary of
        // 2400.00, month 13 gives 12 × 2400 ÷ 24 = 1200.00 and month 14 gives 2400.00.
        if (mes == 13) return MultiplicaDivide(q, b, 24);
        if (mes == 14) return MultiplicaDivide(q, b, 12);
        return MultiplicaDivide(q, b, 30);
    }
    case CodPericulosidade:
    case CodAdicionalNoturno:
    case CodPercentual:
    case CodINSS:
    case CodValeTransporte:
    case CodCestaBasica:
        return MultiplicaDivide(q, CalculaBaseCalculo(codigo), 100);
    case CodSalarioFamilia: return MultiplicaDivide(q, CalculaBaseCalculo(codigo), 1);
    // The base is already the final amount; the quantity is stored on the line without entering
    // the calculation.
    case Cod13Adiantamento: return CalculaBaseCalculo(codigo);
    case CodFaltas:
    case CodSemanasFalta:
    case CodTrintaAvos:
        return MultiplicaDivide(q, CalculaBaseCalculo(codigo), 30);
    case CodSeguroVida:
    case CodValorFixo:
        return DefineItem(codigo) ? MultiplicaDivide(q, item_.Valor, 1) : Currency();
    case CodFaltaCaixa: return TotalizaFaltaCaixa();
    default: return {};
    }
}

bool MotorFolha::ExcluiMovimentoAutomatico(int codigoFuncionario)
{
    const int n = con_.ExecutaSQL(
        QStringLiteral("DELETE FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ? AND [Codigo do Funcionario] = ?"
                       " AND [Codigo do Movimento] IN (SELECT Codigo FROM Tabela_Provento_Desconto WHERE Automatico <> 0)"),
        {empresa_, mesAno_, codigoFuncionario});
    // Deleting no rows is a success, as on a first run; only a negative count is a failure.
    return n >= 0;
}

bool MotorFolha::GeraMovimentoAutomatico(int codigoFuncionario, Resultado& r)
{
    if (!DefineFuncionario(codigoFuncionario)) return false;
    const int mes = MesDaFolha(mesAno_);
    for (const auto& [codigo, item] : catalogo_) {
        if (!item.Automatico) continue;
        if (mes == 13 || mes == 14) {
            const bool doMes = codigo <= 5 || (mes == 14 && (codigo == Cod13Adiantamento || codigo == CodINSS));
            if (!doMes) continue;
        }
        if (!AceitaProventoDesconto(codigo)) continue;
        const Currency q = PreparaQuantidade(codigo);
        const Currency v = CalculaProventoDesconto(codigo, q);
        // An item that falls to zero gets no line; in a full run its old one has already been
        // deleted.
        if (v <= Currency()) continue;
        cMovimentoFolha l(&con_);
        l.Empresa = empresa_;
        l.MesAno = mesAno_;
        l.CodigoFuncionario = codigoFuncionario;
        l.CodigoMovimento = codigo;
        l.Quantidade = q;
        l.Valor = v;
        l.Status = cMovimentoFolha::StatusAutomatico();
        if (!l.Incluir()) return false;
        r.ultimoFuncionario = codigoFuncionario;
        r.ultimoCodigo = codigo;
    }
    return true;
}

std::optional<MotorFolha::Resultado> MotorFolha::ProcessaFuncionarios(int codigoFuncionario, QString* erro)
{
    if (!tabela_) {
        if (erro) *erro = QStringLiteral("Tabela da folha não cadastrada.");
        return std::nullopt;
    }
    const QString faixas = VerificaFaixasINSS(*tabela_);
    if (!faixas.isEmpty()) {
        if (erro) *erro = faixas;
        return std::nullopt;
    }
    RecarregaCatalogo();

    // A requested employee whose Situacao is not 'A' or whose base salary is not positive yields
    // an empty run, not a failure.
    QString sql = QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND [Salario Base] > 0");
    db::Params p{empresa_};
    if (codigoFuncionario > 0) {
        sql += QStringLiteral(" AND Codigo = ?");
        p.push_back(codigoFuncionario);
    }
    const auto rs = con_.AbreRecordset(sql + QStringLiteral(" ORDER BY Codigo"), p);

    Resultado r;
    for (int i = 0; i < rs.count(); ++i) {
        const int codigo = rs.at(i, 0).toInt();
        Resultado passo;
        bool feito = false;
        {
            db::Transacao t(con_);
            // The chain stops at the first failure, so Confirma is reached only when deletion and
            // every insertion succeeded.
            feito = t.aberta() && ExcluiMovimentoAutomatico(codigo) && GeraMovimentoAutomatico(codigo, passo) &&
                    t.Confirma();
        }
        r.avisos << tomaAvisos();
        if (feito) {
            ++r.processados;
            // Merged only after the commit, so the last keys never name an undone line; an
            // employee without lines keeps the earlier keys.
            if (passo.ultimoFuncionario != 0) {
                r.ultimoFuncionario = passo.ultimoFuncionario;
                r.ultimoCodigo = passo.ultimoCodigo;
            }
        } else {
            r.falhas << rs.at(i, 1).toString().trimmed() + QStringLiteral(": ") + con_.lastError();
        }
    }
    return r;
}

}  // namespace kvt::staff
